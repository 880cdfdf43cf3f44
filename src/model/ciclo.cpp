// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ciclo.h"

#include <cmath>

namespace talvek {

std::int16_t Escala_Pluma(double a, double escala, double r) {
    const double x = a * escala / r;
    if (std::isnan(x)) return 0;
    const double n = std::nearbyint(x);  // default rounding: halves to even
    if (n <= -32768) return -32768;
    if (n >= 32767) return 32767;
    return static_cast<std::int16_t>(n);
}

std::array<std::int16_t, 4> Escala_Plumas(const Plumas& p, double escala) {
    std::array<std::int16_t, 4> s{};
    for (std::size_t k = 0; k < 4; ++k) s[k] = Escala_Pluma(p.Valor[k], escala, p.Escala[k]);
    return s;
}

void Ejercicio::Envia_Plumas(Consumidor_Muestras& c) const {
    if (!c.Con_Graficos()) return;
    const Plumas p = Forma_Plumas();
    c.Registro_Tendencia(Escala_Plumas(p, 2000), false);
    c.Registro(Escala_Plumas(p, 5000), false);
}

void Ejercicio::Cada_Segundo(Consumidor_Muestras& c) {
    Envia_Plumas(c);
    c.Anotar_Historia(Valores_Historia());
    Mira_Alarmas();
    display();
}

void Ejecuta_Ciclo(Ejercicio& e, Consumidor_Muestras& c) {
    e.Antes_Del_Contador();
    e.Contador_Ciclos = static_cast<std::int16_t>(e.Contador_Ciclos + 1);
    e.Alarmas_Control().Cuenta_Ciclo();
    if (e.Contador_Ciclos > 4) {
        e.Cada_Segundo(c);
        e.Alarmas_Control().Evalua();
        e.Contador_Ciclos = 0;
    }
    e.Ejecuta_Proceso();
    e.Controla();
    // Once every fault is cleared and undone the flag goes back to false.
    if (e.Fallas().Armadas()) e.Fallas().Revisa();
}

void Abre_Ejercicio(Estado_Programa& estado, Ejercicio& e, Consumidor_Muestras& c) {
    estado.Ejercicio_Abierto = true;
    estado.Ejercicio_Activo = e.Numero();
    c.Registro_Tendencia({0, 0, 0, 0}, true);
    c.Registro({0, 0, 0, 0}, true);
    e.Fallas().Quita_Todas();
    e.Alarmas_Control().Reinicia();
    e.Inicializa();
    c.Abrir_Historia();
    estado.Periodo_Captura = 1;
}

void Cierra_Ejercicio(Estado_Programa& estado) { estado.Ejercicio_Abierto = false; }

}  // namespace talvek
