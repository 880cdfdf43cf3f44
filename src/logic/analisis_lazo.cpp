// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/analisis_lazo.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "logic/texto_numero.h"

namespace talvek {

void Analisis_Lazo::Etiqueta(const Controlador& c, std::string_view algoritmo) {
    actual_.Algoritmo = std::string(algoritmo);
    actual_.Banda = c.Banda_Proporcional;
    actual_.Reajuste = c.Tiempo_Reajuste;
    actual_.Avance = c.Tiempo_Avance;
}

void Analisis_Lazo::Ciclo(const Controlador& c, double segundos, std::string_view algoritmo) {
    // A set point a master moves (remote) steps at every scan: only the
    // operator's own changes open a span.
    if (medidor_.Abre_Tramo(c.Medida, c.Consigna, c.Salida, c.Remoto) && !actual_.Muestras.empty()) Cierra();
    medidor_.Actualiza(c.Medida, c.Consigna, c.Salida, c.Remoto);
    if (!std::isfinite(c.Medida) || !std::isfinite(c.Consigna) || !std::isfinite(c.Salida)) return;
    if (nuevo_) {
        nuevo_ = false;
        actual_.Inicio = segundos;
        Etiqueta(c, algoritmo);
    } else if (actual_.Banda != c.Banda_Proporcional || actual_.Reajuste != c.Tiempo_Reajuste ||
               actual_.Avance != c.Tiempo_Avance || actual_.Algoritmo != algoritmo) {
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

void Analisis_Lazo::Reinicia(const Controlador& c, std::string_view algoritmo) {
    if (nuevo_) Etiqueta(c, algoritmo);
    if (!actual_.Muestras.empty()) Cierra();
    medidor_.Reinicia();
    nuevo_ = true;
}

void Analisis_Lazo::Pon_Banda(double banda) {
    banda_ = std::max(banda, Medidor_Figuras::Banda_Minima);
    for (Tramo_Lazo& t : anteriores_) t.F = t.Medidor.Lee(banda_);
}

void Analisis_Lazo::Cierra() {
    actual_.Medidor = medidor_;
    actual_.F = medidor_.Lee(banda_);
    anteriores_.push_front(std::move(actual_));
    ++cerrados_;
    if (anteriores_.size() > Tramos_Guardados) anteriores_.pop_back();
    actual_ = Tramo_Lazo{};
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

std::vector<Fila_Figura> Filas_Figuras(const Figuras& f, const std::string& unidad, const Formato_Numero& formato,
                                       double banda) {
    const std::string b = Texto_General(100 * banda, formato);
    const std::string zm = Texto_General(Ajustes_Figuras{}.Zona_Muerta, formato);
    return {
        {"Duración", Cifra(f.Duracion, formato), "s", "Tiempo desde el comienzo del tramo."},
        {"IAE", Cifra(f.IAE, formato), unidad + "·s", "Integral del valor absoluto del error (consigna − medida)."},
        {"ISE", Cifra(f.ISE, formato), unidad + "²·s", "Integral del cuadrado del error."},
        {"ITAE", Cifra(f.ITAE, formato), unidad + "·s²", "Integral del tiempo por el valor absoluto del error."},
        {"Recorrido de la salida", Cifra(f.Recorrido, formato), "%",
         "Suma de los movimientos de la salida, en cualquier sentido."},
        {"Inversiones de la salida", std::to_string(f.Inversiones), "",
         "Veces que la salida vuelve atrás más de " + zm + " % desde su último extremo (zona muerta de " + zm +
             " %)."},
        {"Tiempo de subida", Opcional(f.Tiempo_Subida, formato), "s",
         "Tiempo entre el 10 % y el 90 % del escalón de consigna."},
        {"Sobreimpulso", Opcional(f.Sobreimpulso, formato), "%",
         "Lo que la medida pasa de la consigna, en % del escalón."},
        {"Tiempo de pico", Opcional(f.Tiempo_Pico, formato), "s",
         "Tiempo del primer pico sobre la consigna; sólo si el sobreimpulso sobresale del ruido de la medida."},
        {"Tiempo de establecimiento", Opcional(f.Tiempo_Establecimiento, formato), "s",
         "Tiempo a partir del cual la medida queda dentro de ±" + b + " % del escalón alrededor de la consigna."},
        {"Razón de decaimiento", Opcional(f.Razon_Decaimiento, formato), "",
         "Altura del segundo pico sobre la consigna dividida por la del primero."},
        {"Error remanente", Opcional(f.Error_Remanente, formato), unidad, "Consigna − medida en el último ciclo."},
    };
}

std::string Definiciones_Figuras(double banda, const Formato_Numero& formato) {
    return "Subida: del 10 al 90 % del escalón. Establecimiento: dentro de ±" + Texto_General(100 * banda, formato) +
           " %. Pico: sólo si sobresale del ruido. Inversiones: con zona muerta de " +
           Texto_General(Ajustes_Figuras{}.Zona_Muerta, formato) + " %.";
}

std::string Unidad_Medida(std::string_view tag) {
    if (tag.empty()) return "%";
    switch (tag.front()) {
        case 'T': return "°C";
        case 'F': return "m³/h";
        case 'W': return "t/h";
        default: return "%";
    }
}

std::string Texto_Figuras(const std::string& titulo, const Tramo_Lazo& t, const std::string& unidad,
                          const Formato_Numero& formato) {
    std::string s = titulo + "\n";
    for (const Fila_Figura& r : Filas_Figuras(t.F, unidad, formato))
        s += r.Nombre + ": " + r.Valor + (r.Unidad.empty() || r.Valor == "—" ? "" : " " + r.Unidad) + "\n";
    if (!t.Algoritmo.empty()) s += "Algoritmo: " + t.Algoritmo + "\n";
    s += "Banda proporcional: " + Texto_General(t.Banda, formato) + " %\n";
    s += "Tiempo de reajuste: " + Texto_General(t.Reajuste, formato) + " min\n";
    s += "Tiempo de avance: " + Texto_General(t.Avance, formato) + " min\n";
    if (t.Cambiada) s += "Sintonía: cambiada durante el tramo\n";
    return s;
}

}  // namespace talvek
