// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/comun/deposito.h"

#include "model/comun/alarmas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace talvek {

void Mide_Nivel(Planta_Nivel& p, double r) {
    // A height of 0 or below has no percent scale; the level then reads 0.
    // (x / 1 is x: the usual 1 m tank spares its division.)
    const double porcentaje =
        p.Altura_Util > 0 ? (p.Altura_Util == 1 ? p.Nivel : p.Nivel / p.Altura_Util) * 100 : 0;
    p.LT1001 = Centesimas((r - 0.5) * p.Rango_LT1001 * p.Ruido_LT1001) + porcentaje;
    if (p.LT1001 >= 100) p.LT1001 = 100;
    if (p.LT1001 <= 0) p.LT1001 = 0;
    if (!std::isfinite(p.LT1001)) p.LT1001 = 0;
    Marca_Alarmas_Nivel(p);
}

void Marca_Alarmas_Nivel(Planta_Nivel& p) {
    p.Alarma_Nivel_Alto = p.LT1001 >= p.Alarma_Alto;
    p.Alarma_Nivel_Bajo = p.LT1001 <= p.Alarma_Bajo;
}

Fallas_Deposito::Fallas_Deposito(Fallas_Planta& f)
    : LT1001(f.Transmisor("LT1001")), FT1001(f.Transmisor("FT1001")), FT1002(f.Transmisor("FT1002")),
      P1001(f.Equipo("P1001", "Disparo", false)) {}

void Fallas_Deposito::Nivel_Armado(Fallas_Planta& f, Planta_Nivel& p, Fuente_Aleatoria& azar) const {
    if (f.Corrige(LT1001, p.LT1001, 0, 100, azar)) Marca_Alarmas_Nivel(p);
}

void Fallas_Deposito::Entrada_Armada(Fallas_Planta& f, Planta_Nivel& p, Fuente_Aleatoria& azar) const {
    f.Corrige(FT1001, p.FT1001, 0, p.Rango_FT1001, azar);
}

void Fallas_Deposito::Salida_Armada(Fallas_Planta& f, Planta_Nivel& p, Fuente_Aleatoria& azar) const {
    f.Corrige(FT1002, p.FT1002, 0, p.Rango_FT1002, azar);
}

void Fallas_Deposito::Bomba_Armada(Fallas_Planta& f, Planta_Nivel& p) const {
    if (Dispara(f.Equipo_En(P1001), p.Bomba_Marcha)) p.Bomba_Marcha = false;
}

Caudales_Valvula Ley_Valvula(double cv, bool iso, double apertura, double cv_bypass, double apertura_bypass,
                             double presion_1, double presion_2, Division_Valvula division, Memo_Presion* memo) {
    Caudales_Valvula q;
    if (!(presion_1 > presion_2)) return q;
    double x, inverso;
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    if (memo && memo->Valido && bits(memo->Presion_1) == bits(presion_1) && bits(memo->Presion_2) == bits(presion_2)) {
        x = memo->X;
        inverso = memo->Inverso;
    } else {
        x = std::sqrt(1 / (presion_1 - presion_2)) * 1.16;
        inverso = 1 / x;
        if (memo) *memo = {presion_1, presion_2, x, inverso, true};
    }
    auto capacidad = [&](double c) { return division == Division_Valvula::Por_Inverso ? c * inverso : c / x; };
    if (!iso) q.Valvula = Centesimas(capacidad(cv) * apertura);
    else if (apertura > 2) q.Valvula = capacidad(cv) * 0.02 * std::exp(apertura / 100 * 3.912);
    q.Bypass = Centesimas(capacidad(cv_bypass) * apertura_bypass);
    if (!std::isfinite(q.Valvula)) q.Valvula = 0;
    if (!std::isfinite(q.Bypass)) q.Bypass = 0;
    return q;
}

void Linea_Salida_Bomba(Planta_Nivel& p, bool& aspirando) {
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
        const double demanda = p.Velocidad_Bomba * p.Q_Max_Bomba / 100;
        p.Retardo_Salida.Entrada = std::isfinite(demanda) ? demanda : 0;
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
    const std::string hora = Texto_Hora(estado.Hora.Ahora());
    // The list is rebuilt once a second; its lines are rewritten in place so
    // that their storage is reused instead of made anew each time.
    std::size_t n = 0;
    const auto linea = [&](Id_Mensaje que, std::string_view objeto = {}) {
        if (n == a.Lineas.size()) a.Lineas.emplace_back();
        Escribe_Linea_Alarma(a.Lineas[n++], hora, que, objeto);
    };
    a.Lampara_Alto = p.Alarma_Nivel_Alto;
    if (p.Alarma_Nivel_Alto) linea(Id_Mensaje::Alarma_Nivel_Alto);
    a.Lampara_Bajo = p.Alarma_Nivel_Bajo;
    if (p.Alarma_Nivel_Bajo) linea(Id_Mensaje::Alarma_Nivel_Bajo);
    if (apertura >= 99) linea(Id_Mensaje::Alarma_Valvula_Abierta, valvula);
    if (apertura <= 1) linea(Id_Mensaje::Alarma_Valvula_Cerrada, valvula);
    a.Lineas.resize(n);
    Actualiza_Estado_Alarma(estado.Estado_Alarma, a.Lineas.size());
}

void Define_Alarmas_Deposito(Alarmas_Isa& a, const Estado_Programa& estado, const double& apertura,
                             std::string_view valvula) {
    const Planta_Nivel& p = estado.Nivel;
    a.Define({.Nombre = "LIC1001.ALTO", .Prioridad = 2, .Alta = true, .Valor_En = &p.LT1001,
              .Limite_En = &p.Alarma_Alto, .Banda_Muerta = 2, .Retardo_s = 2});
    a.Define({.Nombre = "LIC1001.BAJO", .Prioridad = 2, .Alta = false, .Valor_En = &p.LT1001,
              .Limite_En = &p.Alarma_Bajo, .Banda_Muerta = 2, .Retardo_s = 2});
    a.Define({.Nombre = std::string(valvula) + ".ABIERTA", .Prioridad = 3, .Alta = true, .Valor_En = &apertura,
              .Limite_Inicial = 99, .Banda_Muerta = 1});
    a.Define({.Nombre = std::string(valvula) + ".CERRADA", .Prioridad = 3, .Alta = false, .Valor_En = &apertura,
              .Limite_Inicial = 1, .Banda_Muerta = 1});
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

void Display_Deposito(const Estado_Programa& estado, Display_Nivel& d) {
    const Planta_Nivel& p = estado.Nivel;
    d.Texto_Nivel = p.LT1001;
    d.Barra_Nivel = p.LT1001;
    d.Texto_FT1001 = p.FT1001;
    d.Texto_FT1002 = p.FT1002;
    d.Hora = Texto_Hora(estado.Hora.Ahora());
    d.Lampara_Alarma = Lampara_Alarma(estado.Estado_Alarma, d.Lampara_Alarma);
    d.Lampara_Bomba = p.FT1002 > 0.1;
}

}  // namespace talvek
