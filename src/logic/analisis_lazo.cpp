// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/analisis_lazo.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "logic/texto_numero.h"

namespace talvek {

void Analisis_Lazo::Ciclo(const Controlador& c, double segundos) {
    const Figuras antes = medidor_.Lee();
    // A set point a master moves (remote) steps at every scan: only the
    // operator's own changes open a span.
    if (medidor_.Actualiza(c.Medida, c.Consigna, c.Salida, c.Remoto) && !actual_.Muestras.empty()) Cierra(antes);
    if (!std::isfinite(c.Medida) || !std::isfinite(c.Consigna) || !std::isfinite(c.Salida)) return;
    if (nuevo_) {
        nuevo_ = false;
        actual_.Inicio = segundos;
        actual_.Banda = c.Banda_Proporcional;
        actual_.Reajuste = c.Tiempo_Reajuste;
        actual_.Avance = c.Tiempo_Avance;
    } else if (actual_.Banda != c.Banda_Proporcional || actual_.Reajuste != c.Tiempo_Reajuste ||
               actual_.Avance != c.Tiempo_Avance) {
        actual_.Cambiada = true;
    }
    if (++saltadas_ < paso_) return;
    saltadas_ = 0;
    if (actual_.Muestras.size() >= Maximo_Muestras) {
        std::size_t j = 0;
        for (std::size_t i = 0; i < actual_.Muestras.size(); i += 2) actual_.Muestras[j++] = actual_.Muestras[i];
        actual_.Muestras.resize(j);
        paso_ *= 2;
    }
    actual_.Muestras.push_back({segundos - actual_.Inicio, c.Medida, c.Consigna, c.Salida});
}

void Analisis_Lazo::Reinicia(const Controlador& c) {
    if (nuevo_) {
        actual_.Banda = c.Banda_Proporcional;
        actual_.Reajuste = c.Tiempo_Reajuste;
        actual_.Avance = c.Tiempo_Avance;
    }
    if (!actual_.Muestras.empty()) Cierra(medidor_.Lee());
    medidor_.Reinicia();
    nuevo_ = true;
}

void Analisis_Lazo::Cierra(const Figuras& f) {
    actual_.F = f;
    anteriores_.push_front(std::move(actual_));
    ++cerrados_;
    if (anteriores_.size() > Tramos_Guardados) anteriores_.pop_back();
    actual_ = {};
    paso_ = 1;
    saltadas_ = 0;
    nuevo_ = true;
}

namespace {

// Three significant digits, at most three decimals.
std::string Cifra(double v, const Formato_Numero& f) {
    if (!std::isfinite(v)) return "—";
    const double a = std::fabs(v);
    const int d = a > 0 ? std::clamp(2 - static_cast<int>(std::floor(std::log10(a))), 0, 3) : 1;
    return Texto_Fijo(v, d, f);
}

std::string Opcional(const std::optional<double>& v, const Formato_Numero& f) { return v ? Cifra(*v, f) : "—"; }

}  // namespace

std::vector<Fila_Figura> Filas_Figuras(const Figuras& f, const std::string& unidad, const Formato_Numero& formato) {
    return {
        {"Duración", Cifra(f.Duracion, formato), "s"},
        {"IAE", Cifra(f.IAE, formato), unidad + "·s"},
        {"ISE", Cifra(f.ISE, formato), unidad + "²·s"},
        {"ITAE", Cifra(f.ITAE, formato), unidad + "·s²"},
        {"Recorrido de la salida", Cifra(f.Recorrido, formato), "%"},
        {"Inversiones de la salida", std::to_string(f.Inversiones), ""},
        {"Tiempo de subida", Opcional(f.Tiempo_Subida, formato), "s"},
        {"Sobreimpulso", Opcional(f.Sobreimpulso, formato), "%"},
        {"Tiempo de pico", Opcional(f.Tiempo_Pico, formato), "s"},
        {"Tiempo de establecimiento", Opcional(f.Tiempo_Establecimiento, formato), "s"},
        {"Razón de decaimiento", Opcional(f.Razon_Decaimiento, formato), ""},
        {"Error remanente", Opcional(f.Error_Remanente, formato), unidad},
    };
}

std::string Texto_Figuras(const std::string& titulo, const Tramo_Lazo& t, const std::string& unidad,
                          const Formato_Numero& formato) {
    std::string s = titulo + "\n";
    for (const Fila_Figura& r : Filas_Figuras(t.F, unidad, formato))
        s += r.Nombre + ": " + r.Valor + (r.Unidad.empty() || r.Valor == "—" ? "" : " " + r.Unidad) + "\n";
    s += "Banda proporcional: " + Texto_General(t.Banda, formato) + " %\n";
    s += "Tiempo de reajuste: " + Texto_General(t.Reajuste, formato) + " min\n";
    s += "Tiempo de avance: " + Texto_General(t.Avance, formato) + " min\n";
    if (t.Cambiada) s += "Sintonía cambiada durante el tramo\n";
    return s;
}

}  // namespace talvek
