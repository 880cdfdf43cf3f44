// SPDX-License-Identifier: GPL-3.0-or-later
// The runner's speed reference (see referencia.h). This file deliberately
// repeats the level and heat-exchanger models instead of using src/: it is
// an independent implementation, kept only to time the runner against and
// to check its CSV byte for byte. It follows the same equations, in the same
// order, with the same generator and the same number text, and leaves out
// everything the CSV does not need (faceplate displays, alarms, guards for
// values that a run from the defaults never reaches).
#include "bench/referencia.h"

#include <charconv>
#include <cmath>
#include <random>
#include <string_view>
#include <vector>

namespace talvek::referencia {
namespace {

constexpr double T = 0.2;  // scan, seconds

// Rounded to three decimals, halves away from zero, judged on the exact value
// of x * 1000; the quotient of two doubles is the double nearest the decimal.
// The product y carries at most half an ulp of error, so only a y within an
// ulp of a half can round the other way than the exact product: there an
// x87 long double, which holds x * 1000 exactly (53 + 10 bits), decides.
double Milesimas(double x) {
    if (!(std::fabs(x) < 1e12)) return x;
    const double y = x * 1000;
    const double r = std::round(y);
    if (std::fabs(std::fabs(y - r) - 0.5) <= std::fabs(y) * 0x1p-52) {
        return static_cast<double>(std::roundl(static_cast<long double>(x) * 1000)) / 1000;
    }
    // A small negative rounds to +0, as reading back the text "0.000" gives;
    // only -0 itself stays -0.
    if (r == 0) return y == 0 ? x : 0.0;
    return r / 1000;
}

// Dead time of n - 1 scans (a ring of the n - 1 samples under way), then a
// lag of L scans; the output is rounded to three decimals.
struct Retardo_Ref {
    std::vector<double> anillo;  // anillo[pos] is the oldest sample
    std::size_t pos = 0;
    double salida = 0;
    int lag = 1;

    Retardo_Ref(int n, int l, double v) : anillo(static_cast<std::size_t>(n - 1), v), salida(v), lag(l) {}

    double Paso(double entrada) {
        double cabeza = entrada;
        if (!anillo.empty()) {
            cabeza = anillo[pos];
            anillo[pos] = entrada;
            pos = pos + 1 == anillo.size() ? 0 : pos + 1;
        }
        salida = salida + (cabeza - salida) / lag;
        return Milesimas(salida);
    }
};

struct Pid {
    double Medida = 0, Rango = 0, Consigna = 0, Salida = 0;
    bool Automatico = false, Remoto = false;
    double Banda = 0, Reajuste = 0, Avance = 0;
    bool Directa = false;
    double Precarga = 0, Filtrada = 0, Realimentacion = 0, N = 0, Entrada_Reajuste = 0;
    double Valor_Tracking = 0;
    bool Tracking = false, Tracking_Consigna = false;

    void Paso() {
        if (Consigna > Rango) Consigna = Rango;
        if (Tracking_Consigna && !Automatico) Consigna = Medida;
        const double Kc = 100 / Banda;
        const double S = 100 / Rango;
        const double Ti = 60 * Reajuste;
        const double Td = 60 * Avance;
        const double s = Directa ? -1.0 : 1.0;
        if (Td > 0) Filtrada += T * (Medida - Filtrada) / (Td / N + T);
        else Filtrada = Medida;
        const double E = (Consigna - Medida) - N * (Medida - Filtrada);
        double u = Realimentacion + s * Kc * S * E;
        if (u > 100) u = 100;
        if (u < 0) u = 0;
        const double Dc = -s * Kc * S * N * (Medida - Filtrada);
        Entrada_Reajuste = (Precarga > 0 && Salida > 99.9) ? Precarga : Salida;
        Entrada_Reajuste += Dc;
        Realimentacion += T * (Entrada_Reajuste - Realimentacion) / (Ti + T);
        if (!Automatico) {
            Entrada_Reajuste = Realimentacion = Salida - s * Kc * S * E;
        } else if (Tracking) {
            Salida = Valor_Tracking;
            Entrada_Reajuste = Realimentacion = Valor_Tracking - s * Kc * S * E;
        } else {
            Salida = u;
        }
    }
};

// The CSV: rows built with std::to_chars in a buffer written in blocks.
class Csv {
public:
    explicit Csv(std::ostream* out) : out_(out) {}
    ~Csv() { Vacia(); }
    Csv(const Csv&) = delete;
    Csv& operator=(const Csv&) = delete;

    void Cabecera(std::string_view texto) {
        if (!out_) return;
        Vacia();
        out_->write(texto.data(), static_cast<std::streamsize>(texto.size()));
    }
    void Fila(std::int64_t segundo, double a, double b, double c, double d) {
        if (!out_) return;
        if (usado_ > sizeof buf_ - 256) Vacia();
        char* p = buf_ + usado_;
        char* fin = buf_ + sizeof buf_;
        p = std::to_chars(p, fin, segundo).ptr;
        for (double v : {a, b, c, d}) {
            *p++ = ',';
            p = std::to_chars(p, fin, v, std::chars_format::general, 17).ptr;
        }
        *p++ = '\n';
        usado_ = static_cast<std::size_t>(p - buf_);
    }
    void Vacia() {
        if (out_ && usado_ > 0) out_->write(buf_, static_cast<std::streamsize>(usado_));
        usado_ = 0;
    }

private:
    std::ostream* out_;
    char buf_[1 << 16];
    std::size_t usado_ = 0;
};

class Azar {
public:
    double Uniforme() { return static_cast<double>(motor_() >> 11) * 0x1p-53; }

private:
    std::mt19937_64 motor_{5489u};
};

double Nivel(Inicio inicio, std::int64_t ciclos, std::ostream* out) {
    Azar azar;
    // Tank D-1001 as the exercise opens.
    const double Diametro = 0.5, Altura = 1.0, Rango_LT = 100, Cv = 50, Cv_Bypass = 40;
    const double P1 = 7, P2 = 2, Q_Max = 100, Rango_FT1001 = 100, Rango_FT1002 = 100;
    double Ruido = 0, Apertura_Bypass = 0, Velocidad = 0;
    bool Marcha = false, Aspirando = false;
    double nivel = 0.5, LT = 0, FT1001 = 0, FT1002 = 0;
    Retardo_Ref valvula(11, 10, 0), entrada(1, 30, 0), salida(11, 30, 0);
    Pid lic;
    lic.Rango = 100;
    lic.Consigna = 55;
    lic.Banda = 400;
    lic.Reajuste = 60;
    lic.N = 10;
    if (inicio == Inicio::Alterado) {  // bench/alterado-1.txt
        Ruido = 5;
        Marcha = true;
        Velocidad = 40;
        lic.Banda = 150;
        lic.Reajuste = 1;
        lic.Avance = 0.1;
        lic.Consigna = 40;
        lic.Automatico = true;
    }

    Csv csv(out);
    csv.Cabecera("t,LT1001,LIC1001.Consigna,LIC1001.Salida,FT1002\n");
    int contador = 0;
    std::int64_t segundo = 0;
    for (std::int64_t k = 0; k < ciclos; ++k) {
        if (++contador > 4) {
            csv.Fila(++segundo, LT, lic.Consigna, lic.Salida, FT1002);
            contador = 0;
        }
        lic.Medida = LT;
        lic.Rango = Rango_LT;
        const double apertura = valvula.Paso(lic.Salida);

        // Inlet: LV-1001 and the bypass.
        double q_valvula = 0, q_bypass = 0;
        if (P1 > P2) {
            const double kp = 1 / (std::sqrt(1 / (P1 - P2)) * 1.16);
            q_valvula = Cv * kp * apertura / 100;
            q_bypass = Cv_Bypass * kp * Apertura_Bypass / 100;
        }
        const double q_entrada = q_bypass + q_valvula;
        FT1001 = q_entrada < 0 ? 0 : (q_entrada > Rango_FT1001 ? Rango_FT1001 : q_entrada);

        // Outlet: the pump with its 10 % / 1 % cut-out.
        double q_salida = 0;
        if (Marcha) {
            bool entrega = false;
            if (LT > 10) entrega = Aspirando = true;
            else if (LT <= 1) Aspirando = false;
            else entrega = Aspirando;
            if (entrega) q_salida = salida.Paso(Velocidad * Q_Max / 100);
        }
        FT1002 = q_salida < 0 ? 0 : (q_salida > Rango_FT1002 ? Rango_FT1002 : q_salida);

        // The tank.
        const double A = Diametro * Diametro * 3.14159 / 4;
        const double qt = entrada.Paso(q_entrada);
        nivel = nivel + 0.2 * (qt - q_salida) / (A * 3600);
        if (nivel < 0) nivel = 0;
        if (nivel > Altura) nivel = Altura;

        // LT-1001 with its noise.
        LT = (azar.Uniforme() - 0.5) * Rango_LT * Ruido / 100 + nivel / Altura * 100;
        if (LT >= 100) LT = 100;
        if (LT <= 0) LT = 0;

        lic.Paso();  // the end of the process step
        lic.Paso();  // the scan's own controller step
    }
    return nivel + LT + lic.Salida + lic.Realimentacion + FT1001 + FT1002;
}

double Intercambiador(Inicio inicio, std::int64_t ciclos, std::ostream* out) {
    double FT1002 = 60, TT1002 = 20, TT1001 = 20, TT2001 = 20, FT1001 = 0;
    const double Rango_FT1002 = 100, Rango_TT1001 = 300, Rango_TT2001 = 300, Rango_FT1001 = 200;
    const double Capacidad = 155, a = 300, b = 1, c = 1, Factor = 0.0054;
    double consigna_ff = 0;
    // The lead-lag on the process flow.
    double ll_entrada_anterior = FT1002, ll_salida = FT1002;
    const double T1 = 6, T2 = 6;
    Retardo_Ref fv1001(11, 10, 0), tv2001(11, 10, 0), vapor_1(41, 90, 0), vapor_2(41, 90, 0);
    Retardo_Ref caudal(51, 45, FT1002), temperatura(51, 90, TT1002);
    Pid tic1001, fic1001, tic2001;
    for (Pid* p : {&tic1001, &fic1001, &tic2001}) {
        p->Banda = 200;
        p->Reajuste = 60;
        p->N = 10;
    }
    tic1001.Rango = Rango_TT1001;
    tic1001.Consigna = 180;
    fic1001.Rango = Rango_FT1001;
    tic2001.Rango = Rango_TT2001;
    tic2001.Consigna = 180;
    if (inicio == Inicio::Alterado) {  // bench/alterado-4.txt
        FT1002 = 45;
        TT1002 = 30;
        fic1001.Banda = 150;
        fic1001.Reajuste = 0.1;
        fic1001.Remoto = true;
        fic1001.Automatico = true;
        tic1001.Salida = 60;
        tic1001.Avance = 0.2;
        tic1001.Automatico = true;
        tic2001.Banda = 100;
        tic2001.Reajuste = 2;
        tic2001.Automatico = true;
    }
    const auto f = [](double t) { return 0.6 + 0.4 * (300 - t) / 300; };

    Csv csv(out);
    csv.Cabecera("t,TT1001,TT2001,FT1001,FT1002\n");
    int contador = 0;
    std::int64_t segundo = 0;
    for (std::int64_t k = 0; k < ciclos; ++k) {
        if (++contador > 4) {
            csv.Fila(++segundo, TT1001, TT2001, FT1001, FT1002);
            contador = 0;
        }
        // Exchanger 1.
        const double vapor1 = Capacidad * fv1001.Paso(fic1001.Salida) / 100;
        FT1001 = vapor1 > Rango_FT1001 ? Rango_FT1001 : vapor1;
        const double f1 = f(TT1001);
        const double tin = temperatura.Paso(TT1002);
        const double fd = caudal.Paso(FT1002);
        const double s1 = vapor_1.Paso(vapor1);
        double dt1 = f1 * a * b * s1 / (fd * c);
        if (tin + dt1 > 295) dt1 = 295 - tin;
        TT1001 = tin + dt1;
        if (TT1001 > Rango_TT1001) TT1001 = Rango_TT1001;
        if (TT1001 > 295) TT1001 = 295;
        fic1001.Medida = FT1001;

        // The feedforward network.
        if (FT1002 != ll_entrada_anterior) {
            ll_salida += (T1 / T2) * (FT1002 - ll_entrada_anterior);
            ll_entrada_anterior = FT1002;
        } else {
            ll_salida += (FT1002 - ll_salida) / (5 * T2);
        }
        if (ll_salida < 0) ll_salida = 0;
        if (ll_salida > Rango_FT1002) ll_salida = Rango_FT1002;
        consigna_ff = ll_salida * (tic1001.Salida * Rango_TT1001 / 100 - TT1002) * Factor;
        if (consigna_ff < 0) consigna_ff = 0;
        tic1001.Medida = TT1001;

        // Exchanger 2.
        const double vapor2 = Capacidad * tv2001.Paso(tic2001.Salida) / 100;
        const double f2 = f(TT2001);
        const double s2 = vapor_2.Paso(vapor2);
        TT2001 = tin + f2 * a * b * s2 / (fd * c);
        if (TT2001 > Rango_TT2001) TT2001 = Rango_TT2001;
        if (TT2001 > 295) TT2001 = 295;
        tic2001.Medida = TT2001;

        if (fic1001.Remoto) fic1001.Consigna = consigna_ff;
        fic1001.Paso();
        tic2001.Paso();
        tic1001.Paso();
    }
    return TT1001 + TT2001 + FT1001 + fic1001.Salida + tic1001.Salida + tic2001.Salida;
}

}  // namespace

double Simula(int ejercicio, Inicio inicio, std::int64_t ciclos, std::ostream* csv, bool& hecho) {
    hecho = true;
    if (ejercicio == 1) return Nivel(inicio, ciclos, csv);
    if (ejercicio == 4) return Intercambiador(inicio, ciclos, csv);
    hecho = false;
    return 0;
}

}  // namespace talvek::referencia
