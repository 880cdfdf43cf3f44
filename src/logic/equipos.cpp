// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/equipos.h"

#include <algorithm>
#include <cmath>

#include "model/catalogo.h"
#include "model/nombres.h"
#include "model/solids/model.h"

namespace talvek {

// --- f_Bomba and f_bypass ---------------------------------------------------

std::int16_t Posicion_De(double valor) {
    const double n = Entero_Par(valor);
    if (!(n >= Escala_Minima)) return Escala_Minima;  // NaN too
    if (n > Escala_Maxima) return Escala_Maxima;
    return static_cast<std::int16_t>(n);
}

namespace {

std::int16_t Cabe_En_Escala(std::int16_t posicion) { return std::clamp(posicion, Escala_Minima, Escala_Maxima); }

// Sets the scroll bar to `posicion`; when that moves it, its Change handler
// writes the position into the value and into Text1.
void Pon_Escala(double& valor, Estado_Escala& r, std::int16_t posicion, std::int16_t posicion_actual) {
    r.Posicion = posicion;
    if (posicion != posicion_actual) {
        valor = posicion;
        r.Caja = Valor_Caja{static_cast<double>(posicion)};
    }
}

Estado_Escala Activa_Escala(double& valor, std::int16_t posicion_actual) {
    Estado_Escala r;
    Pon_Escala(valor, r, Posicion_De(valor), posicion_actual);
    r.Caja = Valor_Caja{valor};
    return r;
}

Valor_Caja Mueve_Escala(double& valor, std::int16_t posicion) {
    valor = Cabe_En_Escala(posicion);
    return Valor_Caja{valor};
}

Estado_Escala Guarda_Escala(double& valor, std::string_view texto, char separador, std::int16_t posicion_actual) {
    Estado_Escala r;
    r.Posicion = posicion_actual;
    const auto n = Lee_Numero(texto, separador);
    if (!n) {
        r.Mensaje = Mensaje_Sin_Numero(Id_Mensaje::Valor_No_Numerico, texto, separador);
        return r;
    }
    if (*n > Escala_Maxima || *n < Escala_Minima) return r;
    Pon_Escala(valor, r, Posicion_De(*n), posicion_actual);
    valor = r.Posicion;
    return r;
}

}  // namespace

Activacion_Bomba Activa_Bomba(Estado_Programa& estado, std::int16_t posicion_actual) {
    Activacion_Bomba a{Activa_Escala(estado.Nivel.Velocidad_Bomba, posicion_actual)};
    a.Marcha = estado.Nivel.Bomba_Marcha;
    return a;
}

Estado_Escala Activa_Bypass(Estado_Programa& estado, std::int16_t posicion_actual) {
    return Activa_Escala(estado.Nivel.Apertura_Bypass, posicion_actual);
}

void Marcha_Bomba(Estado_Programa& estado, bool marcha) { estado.Nivel.Bomba_Marcha = marcha; }

Valor_Caja Mueve_Escala_Bomba(Estado_Programa& estado, std::int16_t posicion) {
    return Mueve_Escala(estado.Nivel.Velocidad_Bomba, posicion);
}

Valor_Caja Mueve_Escala_Bypass(Estado_Programa& estado, std::int16_t posicion) {
    return Mueve_Escala(estado.Nivel.Apertura_Bypass, posicion);
}

Estado_Escala Guarda_Valor_Bomba(Estado_Programa& estado, std::string_view texto, char separador,
                                 std::int16_t posicion_actual) {
    return Guarda_Escala(estado.Nivel.Velocidad_Bomba, texto, separador, posicion_actual);
}

Estado_Escala Guarda_Valor_Bypass(Estado_Programa& estado, std::string_view texto, char separador,
                                  std::int16_t posicion_actual) {
    return Guarda_Escala(estado.Nivel.Apertura_Bypass, texto, separador, posicion_actual);
}

// --- Ruido ------------------------------------------------------------------

Resultado_Entrada Guarda_Valor_Ruido(Estado_Programa& estado, std::string_view texto, char separador) {
    const auto n = Lee_Numero(texto, separador);
    if (!n) return Entrada_No_Numerica(texto, separador);
    if (*n > Ruido_Maximo) return {Mensaje_Ruido_Maximo, std::nullopt};
    if (double* destino = Destino_Ruido(estado)) *destino = Real_Acotado(*n);
    return {};
}

double* Destino_Ruido(Estado_Programa& estado) {
    const Ficha_Ejercicio* f = Ficha(estado.Ejercicio_Activo);
    return f && f->Destino_Ruido ? f->Destino_Ruido(estado) : nullptr;
}

// --- Proceso3 ---------------------------------------------------------------

Apertura_Proceso3 Abre_Proceso3(const Estado_Programa& estado) {
    return {"Velocidad de la Cinta", "Entrar el tiempo en segundos que tarda la cinta en realizar el transporte",
            static_cast<double>(estado.Solidos.Tiempo_Transporte)};
}

Resultado_Entrada Guarda_Valores_Proceso3(Estado_Programa& estado, std::string_view texto, char separador) {
    const auto n = Lee_Numero(texto, separador);
    if (!n) return Entrada_No_Numerica(texto, separador);
    estado.Solidos.Tiempo_Transporte = Tiempo_Transporte_Valido(*n);
    return {};
}

// --- Proceso5 ---------------------------------------------------------------

std::array<Valor_Caja, Cajas_Proceso5> Carga_Proceso5(const Estado_Programa& estado) {
    const Planta_Reactor& p = estado.Reactor;
    return {Valor_Caja{p.Tiempo_Reaccion / 5.0},     Valor_Caja{Segundos_Muerto(p.Linea_Calor)},
            Valor_Caja{Segundos_Lag(p.Linea_Calor)}, Valor_Caja{p.Temperatura_Vapor},
            Valor_Caja{p.Temperatura_Agua},          Valor_Caja{p.Factor_Reaccion_I},
            Valor_Caja{p.Factor_Reaccion_II}};
}

Resultado_Proceso5 Guarda_Valores_Proceso5(Estado_Programa& estado, const Textos_Proceso5& textos, char separador) {
    namespace L = Limites_Reactor;
    Resultado_Proceso5 r;
    std::array<double, Cajas_Proceso5> v{};
    for (std::size_t caja = 0; caja < v.size(); ++caja) {
        const auto n = Lee_Numero(textos[caja], separador);
        if (!n) {
            r.Mensaje = Mensaje_Sin_Numero(Id_Mensaje::Debe_Ser_Numerico, textos[caja], separador);
            return r;
        }
        v[caja] = *n;
    }
    // Brings box `caja` to `limite` when `fuera` holds, writing the limit
    // into the box.
    auto limita = [&](std::size_t caja, bool fuera, double limite) {
        if (!fuera) return;
        v[caja] = limite;
        r.Caja[caja] = Valor_Caja{limite};
    };

    Planta_Reactor& p = estado.Reactor;
    limita(0, v[0] < L::Tiempo_Reaccion_Min_s, L::Tiempo_Reaccion_Min_s);
    limita(0, v[0] > L::Tiempo_Reaccion_Max_s, L::Tiempo_Reaccion_Max_s);
    p.Tiempo_Reaccion = static_cast<std::int16_t>(5 * std::trunc(v[0]));

    limita(1, v[1] > L::Tiempo_Muerto_Max_s, L::Tiempo_Muerto_Max_s);
    limita(1, v[1] < L::Tiempo_Muerto_Min_s, L::Tiempo_Muerto_Min_s);
    p.Linea_Calor.Muestras_Retardo = static_cast<std::int16_t>(Entero_Par(5 * v[1] + 1));

    limita(2, v[2] > L::Retardo_Max_s, L::Retardo_Max_s);
    limita(2, v[2] < L::Retardo_Min_s, L::Retardo_Bajo_s);
    p.Linea_Calor.Muestras_Lag = static_cast<std::int16_t>(Entero_Par(5 * v[2]));

    limita(3, v[3] < L::Temperatura_Vapor_Min, L::Temperatura_Vapor_Min);
    limita(3, v[3] > L::Temperatura_Vapor_Max, L::Temperatura_Vapor_Max);
    p.Temperatura_Vapor = v[3];

    limita(4, v[4] < L::Temperatura_Agua_Min, L::Temperatura_Agua_Min);
    limita(4, v[4] > L::Temperatura_Agua_Max, L::Temperatura_Agua_Max);
    p.Temperatura_Agua = v[4];

    limita(5, v[5] < L::Factor_I_Min, L::Factor_I_Min);
    limita(5, v[5] > L::Factor_I_Max, L::Factor_I_Max);
    p.Factor_Reaccion_I = v[5];

    limita(6, v[6] < L::Factor_II_Min, L::Factor_II_Min);
    limita(6, v[6] > L::Factor_II_Max, L::Factor_II_Max);
    p.Factor_Reaccion_II = v[6];
    return r;
}

// --- F_Llag -----------------------------------------------------------------

std::array<Valor_Caja, Cajas_Llag> Activa_Llag(const Estado_Programa& estado) {
    const Planta_Intercambiador& p = estado.Intercambiador;
    return {Valor_Caja{p.Llag_Caudal.T1}, Valor_Caja{p.Llag_Caudal.T2}, Valor_Caja{p.Factor_Feedforward}};
}

std::vector<std::string_view> Guarda_Valores_Llag(Estado_Programa& estado, const Textos_Llag& textos, char separador) {
    constexpr double T_Min = 1, T_Max = 20;
    Planta_Intercambiador& p = estado.Intercambiador;
    std::vector<std::string_view> mensajes;
    auto lee_tiempo = [&](std::size_t caja, double& t) {
        if (const auto n = Lee_Numero(textos[caja], separador)) {
            t = *n;
        } else {
            mensajes.push_back(Mensaje_Sin_Numero(Id_Mensaje::Valor_No_Numerico, textos[caja], separador));
        }
    };
    lee_tiempo(0, p.Llag_Caudal.T1);
    lee_tiempo(1, p.Llag_Caudal.T2);
    p.Llag_Caudal.T1 = std::clamp(p.Llag_Caudal.T1, T_Min, T_Max);
    p.Llag_Caudal.T2 = std::clamp(p.Llag_Caudal.T2, T_Min, T_Max);
    if (const auto f = Lee_Numero(textos[2], separador)) {
        if (*f > 0) p.Factor_Feedforward = Real_Acotado(*f);
    } else {
        mensajes.push_back(Mensaje_Sin_Numero(Id_Mensaje::Valor_No_Numerico, textos[2], separador));
    }
    return mensajes;
}

}  // namespace talvek
