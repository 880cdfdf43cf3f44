// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/heat_exchanger/model.h"

#include <cmath>
#include <limits>

namespace talvek {
namespace {

constexpr double Techo_Temperatura = 295;  // °C, neither outlet goes above it

// Smallest process flow the entry accepts; the exchangers divide by it.
constexpr double Caudal_Minimo = 0.1;

// n / d; with no steam (n a zero) and d above 0 that zero, sign included,
// without the division.
double Cociente(double n, double d) { return n == 0 && d > 0 ? n : n / d; }

// Exchange factor: 1 at 0 °C, 0.6 at 300 °C.
double Factor_Intercambio(double T) { return 0.6 + 0.4 * (300 - T) / 300; }

// Start values shared by the three controllers; Accion is left as it is.
Valores_Iniciales Valores_Intercambiador(double rango, double consigna) {
    return {.Rango = rango, .Consigna = consigna, .Salida = 0, .Automatico = false, .Remoto = false,
            .Banda_Proporcional = 200, .Tiempo_Reajuste = 60, .Tiempo_Avance = 0, .Ganancia_Derivada = 10,
            .Tracking_Consigna = false};
}

}  // namespace

Ejercicio_Intercambiador::Ejercicio_Intercambiador(Estado_Programa& estado) : Ejercicio(estado) {
    alarmas_isa_.Desviacion("TIC1001", estado_.TIC1001, 10);
    alarmas_isa_.Desviacion("FIC1001", estado_.FIC1001, 10);
    alarmas_isa_.Desviacion("TIC2001", estado_.TIC2001, 10);
}

void Ejercicio_Intercambiador::Inicializa() {
    Planta_Intercambiador& p = estado_.Intercambiador;
    p.FT1002 = 60;
    p.Rango_FT1002 = 100;
    p.TT1002 = 20;
    p.TT1001 = 20;
    p.Rango_TT1001 = 300;
    p.TT2001 = p.TT1001;
    p.Rango_TT2001 = p.Rango_TT1001;
    p.Capacidad_FV1001 = 155;
    p.Capacidad_TV2001 = p.Capacidad_FV1001;
    p.Rango_FT1001 = 200;
    p.Coeficiente_A = 300;
    p.Coeficiente_B = 1;
    p.Coeficiente_C = 1;
    p.Factor_Feedforward = 0.0054;

    Llag& l = p.Llag_Caudal;
    l.Entrada = p.FT1002;
    l.Entrada_Anterior = p.FT1002;
    l.Salida_Llag = p.FT1002;
    l.T1 = 6;
    l.T2 = 6;
    l.Maximo = p.Rango_FT1002;

    // The TV-2001 and second steam lines take the counts of their twins.
    Llena_Retardo(p.Linea_FV1001, 11, 10, 0);
    Llena_Retardo(p.Linea_TV2001, p.Linea_FV1001.Muestras_Retardo, p.Linea_FV1001.Muestras_Lag, 0);
    Llena_Retardo(p.Linea_Vapor_1, 41, 90, 0);
    Llena_Retardo(p.Linea_Vapor_2, p.Linea_Vapor_1.Muestras_Retardo, p.Linea_Vapor_1.Muestras_Lag, 0);
    Llena_Retardo(p.Linea_Caudal, 51, 45, p.FT1002);
    Llena_Retardo(p.Linea_Temperatura, 51, 90, p.TT1002);

    // TIC-1001 keeps its Tracking; the other two have it switched off.
    Aplica_Valores_Iniciales(estado_.TIC1001, Valores_Intercambiador(p.Rango_TT1001, 180));
    Valores_Iniciales v = Valores_Intercambiador(p.Rango_FT1001, 0);
    v.Tracking = false;
    Aplica_Valores_Iniciales(estado_.FIC1001, v);
    v = Valores_Intercambiador(p.Rango_TT2001, 180);
    v.Tracking = false;
    Aplica_Valores_Iniciales(estado_.TIC2001, v);
}

void Ejercicio_Intercambiador::Ejecuta_Proceso() {
    Planta_Intercambiador& p = estado_.Intercambiador;
    const double a = p.Coeficiente_A, b = p.Coeficiente_B, c = p.Coeficiente_C;

    p.Linea_Temperatura.Entrada = p.TT1002;
    p.Linea_Caudal.Entrada = p.FT1002;
    p.Linea_FV1001.Entrada = estado_.FIC1001.Salida;

    // A valve opens 0..100 %, whatever reaches its actuator.
    p.Apertura_FV1001 = fallas_.Abre(fv1001_, Limita_Porcentaje(Avanza_Retardo(p.Linea_FV1001)));
    p.Caudal_Vapor_1 = Centesimas(p.Capacidad_FV1001 * p.Apertura_FV1001);
    p.FT1001 = Limita_Maximo({0, p.Rango_FT1001}, p.Caudal_Vapor_1);
    fallas_.Corrige(ft1001_, p.FT1001, 0, p.Rango_FT1001, estado_.Azar);
    p.Linea_Vapor_1.Entrada = p.Caudal_Vapor_1;
    double f1 = Factor_Intercambio(p.TT1001);
    // Fouling takes its share of the heat transfer.
    if (const double e = fallas_.Factor(e1_); e != 0) f1 *= 1 - e;

    const double Tin_d = Avanza_Retardo(p.Linea_Temperatura);
    // The entry keeps the flow at 0.1 or more, and so does its line; a flow
    // set lower by other means is taken as that minimum, not divided by.
    double F_d = Avanza_Retardo(p.Linea_Caudal);
    if (!(F_d >= Caudal_Minimo)) F_d = Caudal_Minimo;
    const double S1_d = Avanza_Retardo(p.Linea_Vapor_1);

    double dT1 = Cociente(f1 * a * b * S1_d, F_d * c);
    if (Tin_d + dT1 > Techo_Temperatura) dT1 = Techo_Temperatura - Tin_d;
    double T1 = Limita_Maximo({0, p.Rango_TT1001}, Tin_d + dT1);
    // Tin_d + (295 - Tin_d) may come out one unit in the last place above 295.
    if (T1 > Techo_Temperatura) T1 = Techo_Temperatura;
    p.TT1001 = T1;
    estado_.FIC1001.Medida = p.FT1001;

    p.Llag_Caudal.Entrada = p.FT1002;
    Avanza_Llag(p.Llag_Caudal);
    double ff = p.Llag_Caudal.Salida_Llag * (Centesimas(estado_.TIC1001.Salida * p.Rango_TT1001) - p.TT1002) *
                p.Factor_Feedforward;
    if (!(ff >= 0)) ff = 0;  // negative, or no number at all
    if (ff > std::numeric_limits<double>::max()) ff = std::numeric_limits<double>::max();
    p.Consigna_Feedforward = ff;
    estado_.TIC1001.Medida = fallas_.Lee(tt1001_, p.TT1001, 0, p.Rango_TT1001, estado_.Azar);

    p.Linea_TV2001.Entrada = estado_.TIC2001.Salida;
    p.Apertura_TV2001 = fallas_.Abre(tv2001_, Limita_Porcentaje(Avanza_Retardo(p.Linea_TV2001)));
    p.Caudal_Vapor_2 = Centesimas(p.Capacidad_TV2001 * p.Apertura_TV2001);
    p.Linea_Vapor_2.Entrada = p.Caudal_Vapor_2;
    double f2 = Factor_Intercambio(p.TT2001);
    if (const double e = fallas_.Factor(e2_); e != 0) f2 *= 1 - e;
    const double S2_d = Avanza_Retardo(p.Linea_Vapor_2);
    double T2 = Tin_d + Cociente(f2 * a * b * S2_d, F_d * c);
    T2 = Limita_Maximo({0, p.Rango_TT2001}, T2);
    if (T2 > Techo_Temperatura) T2 = Techo_Temperatura;
    p.TT2001 = T2;
    estado_.TIC2001.Medida = fallas_.Lee(tt2001_, p.TT2001, 0, p.Rango_TT2001, estado_.Azar);
}

void Ejercicio_Intercambiador::Control_FIC1001() {
    Controlador& fic = estado_.FIC1001;
    if (fic.Remoto) fic.Consigna = estado_.Intercambiador.Consigna_Feedforward;
    Pid_Posicional(fic, estado_.Display_FIC1001);
}

void Ejercicio_Intercambiador::Control_TIC2001() { Pid_Posicional(estado_.TIC2001, estado_.Display_TIC2001); }

void Ejercicio_Intercambiador::Control_tic1001() { Pid_Posicional(estado_.TIC1001, estado_.Display_TIC1001); }

double Ejercicio_Intercambiador::Lectura_TT1001() const {
    return fallas_.Transmisor_Fallado(tt1001_) ? estado_.TIC1001.Medida : estado_.Intercambiador.TT1001;
}

double Ejercicio_Intercambiador::Lectura_TT2001() const {
    return fallas_.Transmisor_Fallado(tt2001_) ? estado_.TIC2001.Medida : estado_.Intercambiador.TT2001;
}

Plumas Ejercicio_Intercambiador::Forma_Plumas() const {
    const Planta_Intercambiador& p = estado_.Intercambiador;
    return {{Lectura_TT1001(), Lectura_TT2001(), p.FT1001, p.FT1002},
            {p.Rango_TT1001, p.Rango_TT2001, p.Rango_FT1001, p.Rango_FT1002}};
}

void Ejercicio_Intercambiador::display() {
    const Planta_Intercambiador& p = estado_.Intercambiador;
    display_.Texto_TT2001 = Lectura_TT2001();
    display_.Texto_TT1001 = Lectura_TT1001();
    display_.Texto_Consigna_Feedforward = p.Consigna_Feedforward;
    display_.Hora = Texto_Hora(estado_.Hora.Ahora());
}

Resultado_Entrada Ejercicio_Intercambiador::Entra_Text4(int k, std::string_view texto, char separador) {
    const auto v = Lee_Numero(texto, separador);
    if (!v) return Entrada_No_Numerica(texto, separador);
    switch (k) {
        case 2:
        case 3:
            Entra_Caudal(*v);
            return {{}, estado_.Intercambiador.FT1002};
        case 4:
            Entra_Temperatura_Entrada(*v);
            return {{}, estado_.Intercambiador.TT1002};
        default:
            return {};
    }
}

void Ejercicio_Intercambiador::Entra_Caudal(double v) {
    if (v > 100) v = 100;
    if (v < 0) v = 0;
    if (v < Caudal_Minimo) v = Caudal_Minimo;
    estado_.Intercambiador.FT1002 = v;
}

void Ejercicio_Intercambiador::Entra_Temperatura_Entrada(double v) {
    if (v > 100) v = 100;
    if (v < 0) v = 0;
    estado_.Intercambiador.TT1002 = v;
}

void Copia_Retardos(Planta_Intercambiador& p) {
    p.Linea_TV2001.Muestras_Retardo = p.Linea_FV1001.Muestras_Retardo;
    p.Linea_TV2001.Muestras_Lag = p.Linea_FV1001.Muestras_Lag;
    p.Linea_Vapor_2.Muestras_Retardo = p.Linea_Vapor_1.Muestras_Retardo;
    p.Linea_Vapor_2.Muestras_Lag = p.Linea_Vapor_1.Muestras_Lag;
    Llena_Retardo(p.Linea_Caudal, p.Linea_Caudal.Entrada);
}

void Ejercicio_Intercambiador::Nombres(Tabla_Nombres& t) {
    Planta_Intercambiador& p = estado_.Intercambiador;
    t.Controlador_Completo("TIC1001", estado_.TIC1001);
    t.Controlador_Completo("FIC1001", estado_.FIC1001);
    t.Controlador_Completo("TIC2001", estado_.TIC2001);
    Nombra_Campos(t, p, {"FT1002", "TT1002", "TT1001", "TT2001", "FT1001", "Factor_Feedforward", "Consigna_Feedforward"});
    // The lead-lag goes by the name of its box on the diagram.
    t.Real("Llag.T1", p.Llag_Caudal.T1);
    t.Real("Llag.T2", p.Llag_Caudal.T2);
    t.Real("Llag.Salida_Llag", p.Llag_Caudal.Salida_Llag);
    Nombra_Campos(t, p, {"Apertura_FV1001", "Apertura_TV2001", "Caudal_Vapor_1", "Caudal_Vapor_2"});
    Nombres_Comunes(t);
}

}  // namespace talvek
