#include "core/controlador.h"

#include <cmath>

namespace talvek {
namespace {

constexpr double T = 0.2;  // sample time, seconds

double Banda_Efectiva(double banda) {
    return (std::isfinite(banda) && banda > 0) ? banda : 0.1;
}

double Reajuste_Efectivo(double minutos) {
    return (std::isfinite(minutos) && minutos >= 0.02) ? minutos : 0.02;
}

// A range must give a finite scale 100 / Rango: above 0, and not so close
// to it that the scale overflows.
bool Rango_Valido(double rango) { return rango > 0 && std::isfinite(100 / rango) && std::isfinite(rango); }

void Refresca_Barras(const Controlador& c, Display_Controlador& p) {
    if (c.Rango > 0) {
        p.Barra_Medida = Limita_Porcentaje(c.Medida * 100 / c.Rango);
        p.Barra_Consigna = Limita_Porcentaje(c.Consigna * 100 / c.Rango);
    }
}

void Refresca_Posicional(const Controlador& c, Display_Controlador& p) {
    p.Caja_Medida.Escribe(c.Medida, Formato::Un_Decimal);
    if ((c.Tracking_Consigna && !c.Automatico) || c.Remoto) {
        p.Caja_Consigna.Escribe(c.Consigna, Formato::Dos_Decimales);
    }
    Refresca_Barras(c, p);
    if (c.Automatico) p.Caja_Salida.Escribe(c.Salida, Formato::Un_Decimal);
    p.Barra_Salida = Limita_Porcentaje(c.Salida);
}

// Both positional algorithms; `con_derivada_en_reajuste` tells them apart.
void Pid_Posicional_Comun(Controlador& c, Display_Controlador& p, bool con_derivada_en_reajuste) {
    if (c.Consigna > c.Rango) c.Consigna = c.Rango;
    if (c.Tracking_Consigna && !c.Automatico) c.Consigna = c.Medida;

    if (!Rango_Valido(c.Rango)) {
        Refresca_Posicional(c, p);
        return;
    }

    const double Kc = 100 / Banda_Efectiva(c.Banda_Proporcional);
    const double S = 100 / c.Rango;
    const bool con_derivada = c.Ganancia_Derivada > 0;
    const double N = con_derivada ? c.Ganancia_Derivada : 0;
    const double Ti = 60 * Reajuste_Efectivo(c.Tiempo_Reajuste);
    const double Td = 60 * c.Tiempo_Avance;
    const double s = c.Accion ? -1.0 : 1.0;

    if (con_derivada && Td > 0) {
        c.Medida_Filtrada += T * (c.Medida - c.Medida_Filtrada) / (Td / N + T);
    } else {
        // T / (0 / N + T) = 1: the filter lands on the measurement.
        c.Medida_Filtrada = c.Medida;
    }

    const double E = (c.Consigna - c.Medida) - N * (c.Medida - c.Medida_Filtrada);
    double u = c.Realimentacion + s * Kc * S * E;
    if (u > 100) u = 100;
    if (u < 0) u = 0;
    const double Dc = -s * Kc * S * N * (c.Medida - c.Medida_Filtrada);

    c.Entrada_Reajuste = (c.Precarga > 0 && c.Salida > 99.9) ? c.Precarga : c.Salida;
    if (con_derivada_en_reajuste) c.Entrada_Reajuste += Dc;

    c.Realimentacion += T * (c.Entrada_Reajuste - c.Realimentacion) / (Ti + T);

    if (!c.Automatico) {
        const double R = c.Salida - s * Kc * S * E;
        c.Entrada_Reajuste = R;
        c.Realimentacion = R;
    } else if (c.Tracking) {
        c.Salida = c.Valor_Tracking;
        const double R = c.Valor_Tracking - s * Kc * S * E;
        c.Entrada_Reajuste = R;
        c.Realimentacion = R;
    } else {
        c.Salida = u;
    }

    Refresca_Posicional(c, p);
}

}  // namespace

void Aplica_Valores_Iniciales(Controlador& c, const Valores_Iniciales& v) {
    const auto pon = [](auto& campo, const auto& valor) {
        if (valor) campo = *valor;
    };
    pon(c.Rango, v.Rango);
    pon(c.Consigna, v.Consigna);
    pon(c.Salida, v.Salida);
    pon(c.Automatico, v.Automatico);
    pon(c.Remoto, v.Remoto);
    pon(c.Banda_Proporcional, v.Banda_Proporcional);
    pon(c.Tiempo_Reajuste, v.Tiempo_Reajuste);
    pon(c.Tiempo_Avance, v.Tiempo_Avance);
    pon(c.Accion, v.Accion);
    pon(c.Tiempo_Ciclo, v.Tiempo_Ciclo);
    pon(c.Tiempo_On, v.Tiempo_On);
    pon(c.Precarga, v.Precarga);
    pon(c.Realimentacion, v.Realimentacion);
    pon(c.Ganancia_Derivada, v.Ganancia_Derivada);
    pon(c.Valor_Tracking, v.Valor_Tracking);
    pon(c.Tracking, v.Tracking);
    pon(c.Tracking_Consigna, v.Tracking_Consigna);
}

double Limita_Porcentaje(double x) {
    if (x >= 100) return 100;
    if (x <= 0) return 0;
    return x;
}

double Limita_Simetrico(double x) {
    if (x > 100) return 100;
    if (x < -100) return -100;
    return x;
}

void Pid_Posicional(Controlador& c, Display_Controlador& p) { Pid_Posicional_Comun(c, p, true); }

void Pid_Interactivo(Controlador& c, Display_Controlador& p) { Pid_Posicional_Comun(c, p, false); }

void Pid_Incremental(Controlador& c, Display_Controlador& p) {
    const double e = c.Consigna - c.Medida;
    if (!c.Automatico) {
        c.Error_Actual = e;
        c.Error_Anterior = e;
        c.Medida_Anterior2 = c.Medida_Anterior;
        c.Medida_Anterior = c.Medida;
    } else {
        const double Kc = 100 / Banda_Efectiva(c.Banda_Proporcional);
        const double Ti = 60 * Reajuste_Efectivo(c.Tiempo_Reajuste);
        const double Td = 60 * c.Tiempo_Avance;
        c.Error_Actual = e;
        const double D =
            Limita_Simetrico(Kc * (Td / T) * (c.Medida - 2 * c.Medida_Anterior + c.Medida_Anterior2));
        const double dU = Kc * ((c.Error_Actual - c.Error_Anterior) + (T / Ti) * c.Error_Actual) - D;
        c.Salida = c.Accion ? c.Salida - dU : c.Salida + dU;
        c.Salida = Limita_Porcentaje(c.Salida);
        c.Error_Anterior = c.Error_Actual;
        c.Medida_Anterior2 = c.Medida_Anterior;
        c.Medida_Anterior = c.Medida;
    }

    p.Caja_Medida.Escribe(c.Medida, Formato::Un_Decimal);
    Refresca_Barras(c, p);
    if (c.Automatico) p.Caja_Salida.Escribe(c.Salida, Formato::Un_Decimal);
    if (c.Remoto) p.Caja_Consigna.Escribe(c.Consigna, Formato::Un_Decimal);
    p.Barra_Salida = Limita_Porcentaje(c.Salida);
}

}  // namespace talvek
