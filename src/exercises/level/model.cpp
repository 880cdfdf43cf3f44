/*
 * Simulates tank D-1001 for exercise 1 and holds the steps the cascade exercise shares. Each scan,
 * Ejecuta_Proceso runs a fixed chain: controller output through Retardo_Valvula to the valve
 * opening, inlet flow from the pressure drop, pump outlet flow, level integration, LT1001 reading,
 * then LIC1001. Because LIC1001.Medida is copied before Mide_Nivel runs, the controller works on
 * the previous scan's reading. Estado_Alarma is shared state. Mira_Alarmas sets it,
 * Reconoce_Alarmas acknowledges it, and Display_Deposito turns it into the blinking lamp.
 */
#include "exercises/level/model.h"

#include <cmath>

namespace talvek {

// A negative state is also below 1 and becomes 2. States 1 and 2 stay as they are while any
// condition remains.
void Actualiza_Estado_Alarma(std::int16_t& estado_alarma, std::size_t activas) {
    if (activas == 0) estado_alarma = 0;
    else if (estado_alarma < 1) estado_alarma = 2;
}

// State 2 flips the lamp on each refresh (off, on, off...). Any value other than 0, 1 and 2 keeps
// the lamp as it was.
bool Lampara_Alarma(std::int16_t estado_alarma, bool encendida_antes) {
    switch (estado_alarma) {
        case 0: return false;
        case 1: return true;
        case 2: return !encendida_antes;
        default: return encendida_antes;
    }
}

void Reconoce_Alarmas(Estado_Programa& estado) {
    // Only states above 1 drop to 1; 0 and 1 are left alone.
    if (estado.Estado_Alarma > 1) estado.Estado_Alarma = 1;
}

void Mide_Nivel(Planta_Nivel& p, double r) {
    // A height of 0 or below has no percent scale; the level then reads 0.
    const double porcentaje = p.Altura_Util > 0 ? p.Nivel / p.Altura_Util * 100 : 0;
    // r - 0.5 lies in [-0.5, 0.5). With Rango 100, Ruido 2 and r = 0.75 the noise is 0.25 * 100 *
    // 2 / 100 = 0.5, so a level of 0.5 m in 1.0 m reads 50.5.
    p.LT1001 = (r - 0.5) * p.Rango_LT1001 * p.Ruido_LT1001 / 100 + porcentaje;
    if (p.LT1001 >= 100) p.LT1001 = 100;
    if (p.LT1001 <= 0) p.LT1001 = 0;
    // NaN fails both comparisons above, so it is caught here.
    if (!std::isfinite(p.LT1001)) p.LT1001 = 0;

    // The flags compare the clipped reading, so a reading of exactly 90 or 10 already alarms with
    // the limits Inicia_Deposito sets.
    p.Alarma_Nivel_Alto = p.LT1001 >= p.Alarma_Alto;
    p.Alarma_Nivel_Bajo = p.LT1001 <= p.Alarma_Bajo;
}

void Linea_Salida_Bomba(Planta_Nivel& p, bool& aspirando) {
    // Hysteresis: above 10 % the pump delivers and latches aspirando; at or below 1 % it clears
    // it; in between it repeats the latched state.
    bool entrega = false;
    if (p.Bomba_Marcha) {
        if (p.LT1001 > 10) {
            entrega = true;
            aspirando = true;
        } else if (p.LT1001 <= 1) {
            aspirando = false;
        } else {
            entrega = aspirando;
        }
    }
    if (entrega) {
        // Speed is a percent of the pump's maximum: speed 60 with Q_Max_Bomba 100 asks for 60.
        const double demanda = p.Velocidad_Bomba * p.Q_Max_Bomba / 100;
        p.Retardo_Salida.Entrada = std::isfinite(demanda) ? demanda : 0;
        // Retardo_Salida is stepped only while delivering. When the pump stops, the flow drops to
        // 0 at once and the delay is left as it was.
        p.Caudal_Salida = Avanza_Retardo(p.Retardo_Salida);
    } else {
        p.Caudal_Salida = 0;
    }
    p.FT1002 = p.Caudal_Salida;
    if (p.FT1002 < 0) p.FT1002 = 0;
    if (p.FT1002 > p.Rango_FT1002) p.FT1002 = p.Rango_FT1002;
}

void Mira_Alarmas_Deposito(Estado_Programa& estado, Alarmas_Nivel& a, double apertura, std::string_view valvula) {
    const Planta_Nivel& p = estado.Nivel;
    // One time stamp serves every line of this check.
    const std::string hora = Texto_Hora(estado.Hora.Ahora()) + " ";
    // The list is rebuilt on every check, so it only shows conditions active now.
    a.Lineas.clear();
    a.Lampara_Alto = p.Alarma_Nivel_Alto;
    if (p.Alarma_Nivel_Alto) a.Lineas.push_back(hora + "Nivel Alto");
    a.Lampara_Bajo = p.Alarma_Nivel_Bajo;
    if (p.Alarma_Nivel_Bajo) a.Lineas.push_back(hora + "Nivel Bajo");
    // The valve end positions use a 1 % margin: 99 or more reads as 100 %, and 1 or less reads as
    // 0 %.
    if (apertura >= 99) a.Lineas.push_back(hora + std::string(valvula) + " 100%");
    if (apertura <= 1) a.Lineas.push_back(hora + std::string(valvula) + " 0%");
    // The number of listed lines, valve positions included, drives the alarm state.
    Actualiza_Estado_Alarma(estado.Estado_Alarma, a.Lineas.size());
}

void Inicia_Deposito(Planta_Nivel& p) {
    Inicia_Retardo(p.Retardo_Entrada, 1, 30);
    Inicia_Retardo(p.Retardo_Salida, 11, 30);
    p.Diametro = 0.5;
    p.Altura_Util = 1.0;
    p.Rango_LT1001 = 100;
    p.Alarma_Alto = 90;
    p.Alarma_Bajo = 10;
    p.Cv_Bypass = 40;
    p.Apertura_Bypass = 0;
    p.FT1001 = 0;
    p.Rango_FT1001 = 100;
    p.Bomba_Marcha = false;
    p.Velocidad_Bomba = 0;
    p.Q_Max_Bomba = 100;
    p.Rango_FT1002 = 100;
}

void Ejercicio_Nivel::Inicializa() {
    Planta_Nivel& p = estado_.Nivel;
    Inicia_Deposito(p);
    // Noise 0 gives an exact LT1001 reading until it is changed.
    p.Ruido_LT1001 = 0;
    p.FT1002 = 0;

    // The inlet valve LV-1001 and its line.
    Inicia_Retardo(p.Retardo_Valvula, 11, 10);
    p.Cv_Valvula = 50;
    p.Caracteristica_Iso = false;
    p.Presion_1 = 7;
    p.Presion_2 = 2;

    // LIC1001 starts in manual with output 0, so the valve stays shut until the operator acts.
    Aplica_Valores_Iniciales(estado_.LIC1001, {.Rango = 100, .Consigna = 55, .Salida = 0, .Automatico = false,
                                               .Remoto = false, .Banda_Proporcional = 400, .Tiempo_Reajuste = 60,
                                               .Tiempo_Avance = 0, .Accion = false, .Ganancia_Derivada = 10,
                                               .Tracking = false, .Tracking_Consigna = false});

    // 0.5 m of the 1.0 m useful height is 50 %.
    p.Nivel = 0.5;
}

void Ejercicio_Nivel::Ejecuta_Proceso() {
    Planta_Nivel& p = estado_.Nivel;
    // This is the reading left by the previous scan's Mide_Nivel.
    estado_.LIC1001.Medida = p.LT1001;
    estado_.LIC1001.Rango = p.Rango_LT1001;

    // The valve follows the controller output through its own delay, so the opening lags the
    // output.
    p.Retardo_Valvula.Entrada = estado_.LIC1001.Salida;
    p.Apertura_Valvula = Avanza_Retardo(p.Retardo_Valvula);

    Linea_Entrada();
    Linea_Salida();
    E_Deposito();

    Mide_Nivel(p, estado_.Azar.Uniforme());

    Control_lic1001();
}

void Ejercicio_Nivel::Linea_Entrada() {
    Planta_Nivel& p = estado_.Nivel;
    if (p.Presion_1 > p.Presion_2) {
        // k equals sqrt(P1 - P2) / 1.16. With 7 and 2 bar, k = 2.236 / 1.16 = 1.93, so the linear
        // valve at Cv 50 and 50 % passes 50 * 1.93 * 0.5 = 48.2.
        const double k = 1 / (std::sqrt(1 / (p.Presion_1 - p.Presion_2)) * 1.16);
        if (!p.Caracteristica_Iso) {
            p.Caudal_Valvula = p.Cv_Valvula * k * p.Apertura_Valvula / 100;
        } else if (p.Apertura_Valvula > 2) {
            // exp(3.912) is about 50, so at 100 % the factor 0.02 * 50 gives about 1, the full Cv
            // k. At 50 % it is 0.02 * 7.07 = 0.14. Openings of 2 % or less give no flow, and the
            // bypass is always linear.
            p.Caudal_Valvula = p.Cv_Valvula * k * 0.02 * std::exp(p.Apertura_Valvula / 100 * 3.912);
        } else {
            p.Caudal_Valvula = 0;
        }
        p.Caudal_Bypass = p.Cv_Bypass * k * p.Apertura_Bypass / 100;
    } else {
        p.Caudal_Valvula = 0;
        p.Caudal_Bypass = 0;
    }
    p.Caudal_Entrada = p.Caudal_Bypass + p.Caudal_Valvula;
    p.FT1001 = p.Caudal_Entrada;
    if (p.FT1001 < 0) p.FT1001 = 0;
    if (p.FT1001 > p.Rango_FT1001) p.FT1001 = p.Rango_FT1001;
}

void Ejercicio_Nivel::Linea_Salida() { Linea_Salida_Bomba(estado_.Nivel, estado_.Nivel.Bomba_Aspirando); }

void Ejercicio_Nivel::E_Deposito() {
    Planta_Nivel& p = estado_.Nivel;
    // Circle area in m2: a 0.5 m diameter gives 0.196 m2.
    const double A = p.Diametro * p.Diametro * 3.14159 / 4;
    p.Retardo_Entrada.Entrada = p.Caudal_Entrada;
    // Only the inlet is delayed here; the outlet flow was already delayed in Linea_Salida_Bomba.
    const double Qt = Avanza_Retardo(p.Retardo_Entrada);
    // A tank with no section cannot integrate; its level stays where it is.
    if (A > 0) p.Nivel = p.Nivel + 0.2 * (Qt - p.Caudal_Salida) / (A * 3600);
    // Each scan adds 0.2 (Qin - Qout) / (A 3600). Inlet 60 and outlet 40 in a 0.196 m2 tank give 4
    // / 707 = 0.0057 m.
    if (p.Nivel < 0) p.Nivel = 0;
    if (p.Nivel > p.Altura_Util) p.Nivel = p.Altura_Util;
    if (!std::isfinite(p.Nivel)) p.Nivel = 0;
}

void Ejercicio_Nivel::Control_lic1001() { Pid_Posicional(estado_.LIC1001, estado_.Pantalla_LIC1001); }

Plumas Ejercicio_Nivel::Forma_Plumas() const {
    const Planta_Nivel& p = estado_.Nivel;
    // Pens: LT1001, set point and output on 0..100, and FT1002 on its own range.
    return {{p.LT1001, estado_.LIC1001.Consigna, estado_.LIC1001.Salida, p.FT1002}, {100, 100, 100, p.Rango_FT1002}};
}

void Ejercicio_Nivel::Mira_Alarmas() {
    Mira_Alarmas_Deposito(estado_, alarmas_, estado_.Nivel.Apertura_Valvula, "LV-1001");
}

void Display_Deposito(const Estado_Programa& estado, Display_Nivel& d) {
    const Planta_Nivel& p = estado.Nivel;
    d.Texto_Nivel = p.LT1001;
    d.Barra_Nivel = p.LT1001;
    d.Texto_FT1001 = p.FT1001;
    d.Texto_FT1002 = p.FT1002;
    d.Hora = Texto_Hora(estado.Hora.Ahora());
    // The blink takes the lamp state d held from the last refresh.
    d.Lampara_Alarma = Lampara_Alarma(estado.Estado_Alarma, d.Lampara_Alarma);
    // The pump lamp follows the measured flow, not Bomba_Marcha, so a running pump below 10 %
    // level shows unlit.
    d.Lampara_Bomba = p.FT1002 > 0.1;
}

void Ejercicio_Nivel::display() { Display_Deposito(estado_, display_); }

void Ejercicio_Nivel::Nombres(Tabla_Nombres& t) {
    Planta_Nivel& p = estado_.Nivel;
    // Each call binds a name to a live field, so the table reads and writes the plant state
    // itself.
    t.Controlador_Completo("LIC1001", estado_.LIC1001);
    t.Real("Nivel", p.Nivel);
    t.Real("LT1001", p.LT1001);
    t.Real("FT1001", p.FT1001);
    t.Real("FT1002", p.FT1002);
    t.Real("Apertura_Valvula", p.Apertura_Valvula);
    t.Real("Caudal_Valvula", p.Caudal_Valvula);
    t.Real("Caudal_Bypass", p.Caudal_Bypass);
    t.Real("Caudal_Entrada", p.Caudal_Entrada);
    t.Real("Caudal_Salida", p.Caudal_Salida);
    t.Booleano("Bomba_Marcha", p.Bomba_Marcha);
    t.Real("Velocidad_Bomba", p.Velocidad_Bomba);
    t.Real("Apertura_Bypass", p.Apertura_Bypass);
    t.Real("Ruido_LT1001", p.Ruido_LT1001);
    t.Real("Diametro", p.Diametro);
    t.Real("Altura_Util", p.Altura_Util);
    t.Real("Cv_Valvula", p.Cv_Valvula);
    t.Real("Cv_Bypass", p.Cv_Bypass);
    t.Real("Presion_1", p.Presion_1);
    t.Real("Presion_2", p.Presion_2);
    t.Booleano("Caracteristica_Iso", p.Caracteristica_Iso);
    t.Real("Q_Max_Bomba", p.Q_Max_Bomba);
    t.Real("Rango_FT1001", p.Rango_FT1001);
    t.Real("Rango_FT1002", p.Rango_FT1002);
    t.Real("Alarma_Alto", p.Alarma_Alto);
    t.Real("Alarma_Bajo", p.Alarma_Bajo);
    t.Real("Rango_LT1001", p.Rango_LT1001);
    t.Booleano("Bomba_Aspirando", p.Bomba_Aspirando);
}

}  // namespace talvek
