// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/level/model.h"

#include <cmath>

namespace talvek {

Ejercicio_Nivel::Ejercicio_Nivel(Estado_Programa& estado) : Ejercicio(estado) {
    Define_Alarmas_Deposito(alarmas_isa_, estado_, estado_.Nivel.Apertura_Valvula, "LV1001");
    alarmas_isa_.Desviacion("LIC1001", estado_.LIC1001, 10);
}

void Ejercicio_Nivel::Inicializa() {
    Planta_Nivel& p = estado_.Nivel;
    Inicia_Deposito(p);
    p.Ruido_LT1001 = 0;
    p.FT1002 = 0;

    // The inlet valve LV-1001 and its line.
    Inicia_Retardo(p.Retardo_Valvula, 11, 10);
    p.Cv_Valvula = 50;
    p.Caracteristica_Iso = false;
    p.Presion_1 = 7;
    p.Presion_2 = 2;

    Aplica_Valores_Iniciales(estado_.LIC1001, {.Rango = 100, .Consigna = 55, .Salida = 0, .Automatico = false,
                                               .Remoto = false, .Banda_Proporcional = 400, .Tiempo_Reajuste = 60,
                                               .Tiempo_Avance = 0, .Accion = false, .Ganancia_Derivada = 10,
                                               .Tracking = false, .Tracking_Consigna = false});

    p.Nivel = 0.5;
}

void Ejercicio_Nivel::Ejecuta_Proceso() {
    Planta_Nivel& p = estado_.Nivel;
    estado_.LIC1001.Medida = p.LT1001;
    estado_.LIC1001.Rango = p.Rango_LT1001;

    p.Retardo_Valvula.Entrada = estado_.LIC1001.Salida;
    p.Apertura_Valvula = fallas_.Abre(lv1001_, Avanza_Retardo(p.Retardo_Valvula));

    Linea_Entrada();
    Linea_Salida();
    E_Deposito();

    Mide_Nivel(p, estado_.Azar.Uniforme());
    fallas_deposito_.Nivel(fallas_, p, estado_.Azar);

    Control_lic1001();
}

void Ejercicio_Nivel::Linea_Entrada() {
    Planta_Nivel& p = estado_.Nivel;
    const Caudales_Valvula q = Ley_Valvula(p.Cv_Valvula, p.Caracteristica_Iso, p.Apertura_Valvula, p.Cv_Bypass,
                                           p.Apertura_Bypass, p.Presion_1, p.Presion_2, Division_Valvula::Por_Inverso,
                                           &presion_);
    p.Caudal_Valvula = q.Valvula;
    p.Caudal_Bypass = q.Bypass;
    p.Caudal_Entrada = p.Caudal_Bypass + p.Caudal_Valvula;
    p.FT1001 = p.Caudal_Entrada;
    if (p.FT1001 < 0) p.FT1001 = 0;
    if (p.FT1001 > p.Rango_FT1001) p.FT1001 = p.Rango_FT1001;
    fallas_deposito_.Entrada(fallas_, p, estado_.Azar);
}

void Ejercicio_Nivel::Linea_Salida() {
    fallas_deposito_.Bomba(fallas_, estado_.Nivel);
    Linea_Salida_Bomba(estado_.Nivel, estado_.Nivel.Bomba_Aspirando);
    fallas_deposito_.Salida(fallas_, estado_.Nivel, estado_.Azar);
}

void Ejercicio_Nivel::E_Deposito() {
    Planta_Nivel& p = estado_.Nivel;
    const double A = p.Diametro * p.Diametro * 3.14159 / 4;
    p.Retardo_Entrada.Entrada = p.Caudal_Entrada;
    const double Qt = Avanza_Retardo(p.Retardo_Entrada);
    // A tank with no section cannot integrate; its level stays where it is.
    // Equal flows add a zero of the difference's sign, the division spared.
    const double neto = Qt - p.Caudal_Salida;
    if (A > 0) p.Nivel = p.Nivel + (neto == 0 ? neto : 0.2 * neto / (A * 3600));
    if (p.Nivel < 0) p.Nivel = 0;
    if (p.Nivel > p.Altura_Util) p.Nivel = p.Altura_Util;
    if (!std::isfinite(p.Nivel)) p.Nivel = 0;
}

void Ejercicio_Nivel::Control_lic1001() { Pid_Posicional(estado_.LIC1001, estado_.Display_LIC1001); }

Plumas Ejercicio_Nivel::Forma_Plumas() const {
    const Planta_Nivel& p = estado_.Nivel;
    return {{p.LT1001, estado_.LIC1001.Consigna, estado_.LIC1001.Salida, p.FT1002}, {100, 100, 100, p.Rango_FT1002}};
}

void Ejercicio_Nivel::Mira_Alarmas() {
    Mira_Alarmas_Deposito(estado_, alarmas_, estado_.Nivel.Apertura_Valvula, "LV-1001");
}

void Ejercicio_Nivel::display() { Display_Deposito(estado_, display_); }

void Ejercicio_Nivel::Nombres(Tabla_Nombres& t) {
    t.Controlador_Completo("LIC1001", estado_.LIC1001);
    Nombra_Campos(t, estado_.Nivel,
                  {"Nivel", "LT1001", "FT1001", "FT1002", "Apertura_Valvula", "Caudal_Valvula", "Caudal_Bypass",
                   "Caudal_Entrada", "Caudal_Salida", "Bomba_Marcha", "Velocidad_Bomba", "Apertura_Bypass",
                   "Ruido_LT1001", "Diametro", "Altura_Util", "Cv_Valvula", "Cv_Bypass", "Presion_1", "Presion_2",
                   "Caracteristica_Iso", "Q_Max_Bomba", "Rango_FT1001", "Rango_FT1002", "Alarma_Alto", "Alarma_Bajo",
                   "Rango_LT1001", "Bomba_Aspirando", "Alarma_Nivel_Alto", "Alarma_Nivel_Bajo"});
    Nombres_Comunes(t);
}

}  // namespace talvek
