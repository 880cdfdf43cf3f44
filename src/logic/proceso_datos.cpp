// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/proceso_datos.h"

#include <cmath>
#include <type_traits>

#include "model/catalogo.h"
#include "model/entrada_numerica.h"

namespace talvek {
namespace {

// The per-exercise set the dialog edits; E is Estado_Programa, const or not.
template <class E>
struct Conjunto {
    using Real = std::conditional_t<std::is_const_v<E>, const double, double>;
    using Bandera = std::conditional_t<std::is_const_v<E>, const bool, bool>;
    using Linea = std::conditional_t<std::is_const_v<E>, const Retardo, Retardo>;
    Real& Cv;
    Real& Presion_1;
    Real& Presion_2;
    Bandera& Iso;
    Linea& Valvula;
    std::string_view Rotulo_Valvula;
};

// The set of the open exercise's valve (its catalogue line's Valvula_Datos);
// none while the exercise has no such dialog.
template <class E>
std::optional<Conjunto<E>> Conjunto_De(E& e) {
    const Ficha_Ejercicio* f = Ficha(e.Ejercicio_Activo);
    if (!f || !f->Valvula_Datos) return std::nullopt;
    // The line only points into the state; a const state is only read through it.
    const Valvula_Deposito v = f->Valvula_Datos(const_cast<Estado_Programa&>(e));
    return Conjunto<E>{*v.Cv, *v.Presion_1, *v.Presion_2, *v.Iso, *v.Linea, v.Rotulo};
}

std::optional<double> Numero(const Textos_Proceso& t, int caja, char separador) {
    return Lee_Numero(t[static_cast<std::size_t>(caja)], separador);
}

}  // namespace

Datos_Proceso Carga_Datos_Proceso(const Estado_Programa& estado) {
    const Planta_Nivel& p = estado.Nivel;
    Datos_Proceso d;
    auto pon = [&d](int caja, double v) { d.Caja[static_cast<std::size_t>(caja)] = Valor_Caja{v}; };
    pon(0, p.Diametro);
    pon(1, p.Altura_Util);
    pon(2, p.Alarma_Alto);
    pon(3, p.Alarma_Bajo);
    pon(5, p.Cv_Bypass);
    pon(7, p.Q_Max_Bomba);
    pon(9, p.Rango_FT1002);
    pon(11, p.Rango_FT1001);
    // Design texts of the computed box and the hidden rows.
    for (int caja : {8, 12, 13, 16, 17}) pon(caja, 0);

    if (const auto s = Conjunto_De(estado)) {
        pon(4, s->Cv);
        pon(6, s->Presion_1);
        pon(10, s->Presion_2);
        d.Iso = s->Iso;
        d.Rotulo_Entrada = "Caudal entrada :";
        d.Rotulo_Valvula = s->Rotulo_Valvula;
        pon(19, Segundos_Muerto(p.Retardo_Entrada));
        pon(15, Segundos_Lag(p.Retardo_Entrada));
        pon(18, Segundos_Muerto(s->Valvula));
        pon(14, Segundos_Lag(s->Valvula));
    }
    d.Pestana = Pestana_Entrada;
    return d;
}

void Elige_Caracteristica(Estado_Programa& estado, bool iso) {
    if (const auto s = Conjunto_De(estado)) s->Iso = iso;
}

std::optional<Valor_Caja> Cambia_Pestana_Proceso(int pestana, const Textos_Proceso& textos, char separador) {
    if (pestana != Pestana_Salida) return std::nullopt;
    const auto cv = Numero(textos, 4, separador);
    const auto p1 = Numero(textos, 6, separador);
    const auto p2 = Numero(textos, 10, separador);
    if (cv && p1 && p2 && *p1 > 0 && *p2 > 0 && *p1 > *p2) {
        const double q = *cv / (1.16 * std::sqrt(1 / (*p1 - *p2)));
        if (std::isfinite(q)) return Valor_Caja{q, Patron_Caja::Dos_Decimales};
    }
    return Valor_Caja{0};
}

std::string_view Guarda_Valores_Proceso(Estado_Programa& estado, const Textos_Proceso& textos, bool iso,
                                        char separador) {
    std::array<double, Cajas_Proceso> v{};
    for (int caja = 0; caja < Cajas_Proceso; ++caja) {
        const auto n = Numero(textos, caja, separador);
        if (!n) return Mensaje_Sin_Numero(Id_Mensaje::Debe_Ser_Numerico, textos[static_cast<std::size_t>(caja)], separador);
        v[static_cast<std::size_t>(caja)] = *n;
    }
    const auto entrada = Cuentas_De_Segundos(v[19], v[15]);
    const auto valvula = Cuentas_De_Segundos(v[18], v[14]);
    if (!entrada || !valvula) return Mensaje_Debe_Ser_Numerico;

    const auto s = Conjunto_De(estado);
    if (!s) return {};
    Planta_Nivel& p = estado.Nivel;
    p.Diametro = Real_Acotado(v[0]);
    p.Altura_Util = Real_Acotado(v[1]);
    p.Alarma_Alto = Real_Acotado(v[2]);
    p.Alarma_Bajo = Real_Acotado(v[3]);
    s->Cv = Real_Acotado(v[4]);
    p.Cv_Bypass = Real_Acotado(v[5]);
    s->Presion_1 = Real_Acotado(v[6]);
    s->Presion_2 = Real_Acotado(v[10]);
    p.Rango_FT1001 = Real_Acotado(v[11]);
    s->Iso = iso;
    p.Q_Max_Bomba = Real_Acotado(v[7]);
    p.Rango_FT1002 = Real_Acotado(v[9]);
    Aplica_Cuentas(p.Retardo_Entrada, *entrada);
    Aplica_Cuentas(s->Valvula, *valvula);
    return {};
}

}  // namespace talvek
