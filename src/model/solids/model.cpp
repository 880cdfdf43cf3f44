// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/solids/model.h"

#include <cmath>

#include "model/comun/alarmas.h"

namespace talvek {

std::int16_t Tiempo_Transporte_Valido(double segundos) {
    if (std::isnan(segundos)) return 1;
    const double n = std::nearbyint(segundos);  // halves to even
    if (n < 1) return 1;
    if (n > 100) return 100;
    return static_cast<std::int16_t>(n);
}

Ejercicio_Solidos::Ejercicio_Solidos(Estado_Programa& estado) : Ejercicio(estado) {
    // The same conditions as its alarm lines, on the readings they are set from.
    const Planta_Solidos& s = estado_.Solidos;
    const Display_Solidos& d = display_;
    alarmas_isa_.Define({.Nombre = "WIC1001.ALTO", .Prioridad = 2, .Alta = true, .Valor_En = &s.WT1001,
                         .Limite_En = &s.Limite_Alto_Caudal, .Banda_Muerta = 2, .Retardo_s = 2});
    alarmas_isa_.Define({.Nombre = "WIC1001.BAJO", .Prioridad = 2, .Alta = false, .Valor_En = &s.WT1001,
                         .Limite_En = &s.Limite_Bajo_Caudal, .Banda_Muerta = 2, .Retardo_s = 2});
    alarmas_isa_.Define({.Nombre = "Tolva.ABIERTA", .Prioridad = 3, .Alta = true,
                         .Valor = [&d] { return static_cast<double>(d.Gauge2); },
                         .Limite_En = &s.Limite_Tolva_Abierta, .Banda_Muerta = 1});
    alarmas_isa_.Define({.Nombre = "Tolva.CERRADA", .Prioridad = 3, .Alta = false,
                         .Valor = [&d] { return static_cast<double>(d.Gauge2); },
                         .Limite_En = &s.Limite_Tolva_Cerrada, .Banda_Muerta = 1});
    alarmas_isa_.Desviacion("WIC1001", estado_.WIC1001, 10);
}

void Ejercicio_Solidos::Inicializa() {
    Planta_Solidos& s = estado_.Solidos;
    s.Segmento.fill(50);
    s.WT1001 = 0;
    s.Rango_WT1001 = 100;
    s.Limite_Alto_Caudal = 100;
    s.Limite_Bajo_Caudal = 5;
    s.Alto_Caudal = false;
    s.Bajo_Caudal = false;
    s.Apertura_Tolva = 30;
    s.Slider1 = 0;
    s.Ruido_Tolva = 0;
    s.Tiempo_Transporte = 30;
    s.Limite_Tolva_Abierta = 100;
    s.Limite_Tolva_Cerrada = 1;
    s.Tolva_Abierta = false;
    s.Tolva_Cerrada = false;
    s.Contador_Cinta = 0;
    s.Contador_Muestreo = 0;

    // A newly loaded screen: the gauge at its lowest, the belt end empty.
    display_ = Display_Solidos{};

    // Remoto and both trackings are left as they are: the sampling sets
    // Tracking on every step.
    Aplica_Valores_Iniciales(estado_.WIC1001, {.Rango = 100, .Consigna = 55, .Salida = 30, .Automatico = false,
                                               .Banda_Proporcional = 400, .Tiempo_Reajuste = 60, .Tiempo_Avance = 0,
                                               .Accion = false, .Tiempo_Ciclo = 20, .Tiempo_On = 100,
                                               .Ganancia_Derivada = 10});
}

void Ejercicio_Solidos::Antes_Del_Contador() {
    // A stopped belt carries nothing on.
    if (!fallas_.Equipo_Activo(ct1001_)) Avanza_Cinta();
    ++estado_.Solidos.Contador_Muestreo;
}

void Ejercicio_Solidos::Avanza_Cinta() {
    Planta_Solidos& s = estado_.Solidos;
    auto& S = s.Segmento;
    const double p = s.Tiempo_Transporte / 5.0;
    if (s.Contador_Cinta >= p) {
        S[24] = S[23];
        S[23] = S[22];
        const float lectura = (50.0f - static_cast<float>(S[23])) * 100.0f / 50.0f;
        // The float times 100 is exact in a double, so rounding it gives the
        // reading a "0.00" pattern shows, halves away from zero.
        s.WT1001 = std::round(static_cast<double>(lectura) * 100) / 100;
        for (std::size_t k = 22; k >= 1; --k) S[k] = S[k - 1];
        const double carga = (s.Slider1 * 0.3 + s.Apertura_Tolva * 1.7) * 50 / 200;
        const double r = estado_.Azar.Uniforme();
        S[0] = Limita_Porcentaje(50 - carga + (r - 0.5) * s.Ruido_Tolva);
        display_.Descarga_Visible = S[24] < 50;
        s.Alto_Caudal = s.WT1001 >= s.Limite_Alto_Caudal;
        s.Bajo_Caudal = s.WT1001 <= s.Limite_Bajo_Caudal;
        s.Tolva_Abierta = display_.Gauge2 >= s.Limite_Tolva_Abierta;
        s.Tolva_Cerrada = display_.Gauge2 <= s.Limite_Tolva_Cerrada;
        s.Contador_Cinta = 0;
    }
    ++s.Contador_Cinta;
}

void Ejercicio_Solidos::Cada_Segundo(Consumidor_Muestras& c) {
    c.Anotar_Historia(Valores_Historia());
    Mira_Alarmas();
    Envia_Plumas(c);
    display();
}

void Ejercicio_Solidos::Control_WIC() {
    Planta_Solidos& s = estado_.Solidos;
    Controlador& w = estado_.WIC1001;
    const double c = w.Tiempo_Ciclo * 5;
    const double n = static_cast<double>(s.Contador_Muestreo);
    w.Valor_Tracking = w.Salida;
    const bool calcula = w.Tiempo_On >= 100 || (c - w.Tiempo_On * c / 100 <= n && n <= c);
    w.Tracking = !calcula;
    display_.Lampara_Muestreo_Verde = calcula;

    w.Medida = fallas_.Lee(wt1001_, s.WT1001, 0, s.Rango_WT1001, estado_.Azar);
    w.Rango = s.Rango_WT1001;
    Pid_Posicional(w, estado_.Display_WIC1001);
    s.Apertura_Tolva = fallas_.Abre(tolva_, w.Salida);
    if (n > c) s.Contador_Muestreo = 0;
}

double Ejercicio_Solidos::Lectura_WT1001() const {
    return fallas_.Transmisor_Fallado(wt1001_) ? estado_.WIC1001.Medida : estado_.Solidos.WT1001;
}

Plumas Ejercicio_Solidos::Forma_Plumas() const {
    const Planta_Solidos& s = estado_.Solidos;
    return {{Lectura_WT1001(), estado_.WIC1001.Consigna, estado_.WIC1001.Salida, 0}, {s.Rango_WT1001, 100, 100, 100}};
}

std::array<double, 4> Ejercicio_Solidos::Valores_Historia() const {
    return {Lectura_WT1001(), estado_.WIC1001.Consigna, estado_.WIC1001.Salida, 0};
}

std::array<double, 4> Ejercicio_Solidos::Escalas_Historia() const {
    const double span = estado_.Solidos.Rango_WT1001;
    return {span, span, 100, 100};
}

void Ejercicio_Solidos::Mira_Alarmas() {
    const Planta_Solidos& s = estado_.Solidos;
    const std::string hora = Texto_Hora(estado_.Hora.Ahora());
    alarmas_.Lineas.clear();
    const auto linea = [&](Id_Mensaje que) { Escribe_Linea_Alarma(alarmas_.Lineas.emplace_back(), hora, que); };
    if (s.Alto_Caudal) linea(Id_Mensaje::Alarma_Alto_Caudal);
    if (s.Bajo_Caudal) linea(Id_Mensaje::Alarma_Bajo_Caudal);
    if (s.Tolva_Abierta) linea(Id_Mensaje::Alarma_Tolva_Abierta);
    if (s.Tolva_Cerrada) linea(Id_Mensaje::Alarma_Tolva_Cerrada);
    Actualiza_Estado_Alarma(estado_.Estado_Alarma, alarmas_.Lineas.size());
}

void Ejercicio_Solidos::display() {
    const Planta_Solidos& s = estado_.Solidos;
    display_.Texto_WT1001 = Lectura_WT1001();
    // The gauge runs 0..100 and shows whole numbers.
    display_.Gauge2 = static_cast<std::int16_t>(std::nearbyint(Limita_Porcentaje(s.Apertura_Tolva)));
    display_.Hora = Texto_Hora(estado_.Hora.Ahora());
    display_.Lampara_Alarma = Lampara_Alarma(estado_.Estado_Alarma, display_.Lampara_Alarma);
}

void Ejercicio_Solidos::Nombres(Tabla_Nombres& t) {
    Planta_Solidos& s = estado_.Solidos;
    t.Controlador_Completo("WIC1001", estado_.WIC1001);
    Nombra_Campos(t, s,
                  {"WT1001", "Slider1", "Apertura_Tolva", "Ruido_Tolva", "Tiempo_Transporte", "Rango_WT1001",
                   "Limite_Alto_Caudal", "Limite_Bajo_Caudal", "Alto_Caudal", "Bajo_Caudal", "Tolva_Abierta",
                   "Tolva_Cerrada", "Contador_Cinta"});
    // A segment holds 0..100 pixels whatever is written to it.
    for (double& v : s.Segmento) {
        const std::string nombre = "S(" + std::to_string(&v - s.Segmento.data()) + ")";
        t.Agrega({nombre, Tipo_Nombre::Real, [&v] { return v; }, [&v](double x) { v = Limita_Porcentaje(x); }, nullptr});
    }
    Nombres_Comunes(t);
}

}  // namespace talvek
