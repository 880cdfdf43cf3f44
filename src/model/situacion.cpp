// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/situacion.h"

#include "model/archivo.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <type_traits>
#include <utility>

namespace talvek {

// The exercises' own records, reached for the situation only.
struct Acceso_Situacion {
    static Display_Nivel& Display(Ejercicio_Nivel& e) { return e.display_; }
    static Alarmas_Nivel& Alarmas(Ejercicio_Nivel& e) { return e.alarmas_; }
    static Display_Nivel& Display(Ejercicio_Cascada& e) { return e.display_; }
    static Alarmas_Nivel& Alarmas(Ejercicio_Cascada& e) { return e.alarmas_; }
    static Display_Solidos& Display(Ejercicio_Solidos& e) { return e.display_; }
    static Alarmas_Solidos& Alarmas(Ejercicio_Solidos& e) { return e.alarmas_; }
    static Display_Intercambiador& Display(Ejercicio_Intercambiador& e) { return e.display_; }
    static Display_Reactor& Display(Ejercicio_Reactor& e) { return e.display_; }
    static Display_Comparacion& Display(Ejercicio_Comparacion& e) { return e.display_; }
};

namespace {

constexpr std::string_view Nombre_Formato = "talvek-situacion";
// Scans a run can reach: ten years, the runner's longest run.
constexpr std::int64_t Ciclos_Maximos = std::int64_t{5} * 10 * 365 * 86400;

// What a situation's numbers are held to, the ranges the program's own
// inputs keep them in. A value set by name (a scenario, a task) is held
// within +-Tope_Nombre, and the dialogs and boxes keep theirs within that;
// the tuning fields keep to their faceplate ranges. Values the models work
// out from these stay far below Tope_Estado, and any product of two of
// them is still finite.
constexpr Limites Nombrado{-Tope_Nombre, Tope_Nombre};
constexpr double Tope_Estado = 1e150;

// ---------------------------------------------------------------------------
// The fields of each record, named once. A visitor V has
//   Campo(name, x)              a number, bool, text or list of them
//   Campo(name, x, min, max)    a whole number kept to min..max
//   Objeto(name, f)             a nested record, f() visits its fields
// and the writer and the reader walk the same lists.

template <class V>
void Campos(V& v, Caja_Display& c) {
    v.Campo("Valor", c.Valor);
    v.Campo("Patron", c.Patron, Formato::Un_Decimal, Formato::Dos_Decimales);
    v.Campo("Escrituras", c.Escrituras);
}

template <class V>
void Campos(V& v, Display_Controlador& d) {
    v.Objeto("Caja_Medida", [&] { Campos(v, d.Caja_Medida); });
    v.Objeto("Caja_Consigna", [&] { Campos(v, d.Caja_Consigna); });
    v.Objeto("Caja_Salida", [&] { Campos(v, d.Caja_Salida); });
    v.Campo("Barra_Medida", d.Barra_Medida);
    v.Campo("Barra_Consigna", d.Barra_Consigna);
    v.Campo("Barra_Salida", d.Barra_Salida);
}

template <class V>
void Campos(V& v, Controlador& c) {
    v.Campo("Medida", c.Medida);
    v.Campo("Medida_Anterior", c.Medida_Anterior);
    v.Campo("Medida_Anterior2", c.Medida_Anterior2);
    v.Campo("Rango", c.Rango, Nombrado);
    v.Campo("Consigna", c.Consigna);
    v.Campo("Error_Actual", c.Error_Actual);
    v.Campo("Error_Anterior", c.Error_Anterior);
    v.Campo("Salida", c.Salida, Nombrado);
    v.Campo("Automatico", c.Automatico);
    v.Campo("Remoto", c.Remoto);
    v.Campo("Banda_Proporcional", c.Banda_Proporcional, Limites_Banda);
    v.Campo("Tiempo_Reajuste", c.Tiempo_Reajuste, Limites_Reajuste);
    v.Campo("Tiempo_Avance", c.Tiempo_Avance, Limites_Avance);
    v.Campo("Accion", c.Accion);
    v.Campo("Tiempo_Ciclo", c.Tiempo_Ciclo, Nombrado);
    v.Campo("Tiempo_On", c.Tiempo_On, Nombrado);
    v.Campo("Precarga", c.Precarga, Nombrado);
    v.Campo("Medida_Filtrada", c.Medida_Filtrada);
    v.Campo("Realimentacion", c.Realimentacion);
    v.Campo("Ganancia_Derivada", c.Ganancia_Derivada, Nombrado);
    v.Campo("Entrada_Reajuste", c.Entrada_Reajuste);
    v.Campo("Valor_Tracking", c.Valor_Tracking);
    v.Campo("Tracking", c.Tracking);
    v.Campo("Tracking_Consigna", c.Tracking_Consigna);
}

template <class V>
void Campos(V& v, Retardo& r) {
    v.Campo("Entrada", r.Entrada);
    v.Campo("Salida_Retardo", r.Salida_Retardo);
    v.Campo("Muestras_Retardo", r.Muestras_Retardo);
    v.Campo("Muestras_Lag", r.Muestras_Lag);
    // The ring's window and start index the line as the step left it.
    v.Campo("Ventana", r.Ventana, std::int16_t{0}, std::int16_t{299});
    v.Campo("Inicio", r.Inicio, std::int16_t{0}, r.Ventana);
    v.Campo("Linea_Fisica", r.Linea_Fisica);
}

template <class V>
void Campos(V& v, Llag& l) {
    v.Campo("Entrada", l.Entrada);
    v.Campo("Entrada_Anterior", l.Entrada_Anterior);
    v.Campo("Salida_Llag", l.Salida_Llag);
    v.Campo("T1", l.T1, Nombrado);
    v.Campo("T2", l.T2, Nombrado);
    v.Campo("Maximo", l.Maximo);
}

template <class V>
void Campos(V& v, Planta_Nivel& p) {
    v.Campo("Diametro", p.Diametro, Nombrado);
    v.Campo("Altura_Util", p.Altura_Util, Nombrado);
    v.Campo("Nivel", p.Nivel, Nombrado);
    v.Campo("LT1001", p.LT1001);
    v.Campo("Rango_LT1001", p.Rango_LT1001, Nombrado);
    v.Campo("Ruido_LT1001", p.Ruido_LT1001, Nombrado);
    v.Campo("Alarma_Alto", p.Alarma_Alto, Nombrado);
    v.Campo("Alarma_Bajo", p.Alarma_Bajo, Nombrado);
    v.Campo("Alarma_Nivel_Alto", p.Alarma_Nivel_Alto);
    v.Campo("Alarma_Nivel_Bajo", p.Alarma_Nivel_Bajo);
    v.Campo("Cv_Valvula", p.Cv_Valvula, Nombrado);
    v.Campo("Caracteristica_Iso", p.Caracteristica_Iso);
    v.Campo("Cv_Bypass", p.Cv_Bypass, Nombrado);
    v.Campo("Apertura_Bypass", p.Apertura_Bypass, Nombrado);
    v.Campo("Presion_1", p.Presion_1, Nombrado);
    v.Campo("Presion_2", p.Presion_2, Nombrado);
    v.Campo("Apertura_Valvula", p.Apertura_Valvula);
    v.Campo("Caudal_Valvula", p.Caudal_Valvula);
    v.Campo("Caudal_Bypass", p.Caudal_Bypass);
    v.Campo("Caudal_Entrada", p.Caudal_Entrada);
    v.Campo("FT1001", p.FT1001);
    v.Campo("Rango_FT1001", p.Rango_FT1001, Nombrado);
    v.Campo("Bomba_Marcha", p.Bomba_Marcha);
    v.Campo("Velocidad_Bomba", p.Velocidad_Bomba, Nombrado);
    v.Campo("Q_Max_Bomba", p.Q_Max_Bomba, Nombrado);
    v.Campo("Bomba_Aspirando", p.Bomba_Aspirando);
    v.Campo("Caudal_Salida", p.Caudal_Salida);
    v.Campo("FT1002", p.FT1002);
    v.Campo("Rango_FT1002", p.Rango_FT1002, Nombrado);
    v.Objeto("Retardo_Valvula", [&] { Campos(v, p.Retardo_Valvula); });
    v.Objeto("Retardo_Entrada", [&] { Campos(v, p.Retardo_Entrada); });
    v.Objeto("Retardo_Salida", [&] { Campos(v, p.Retardo_Salida); });
}

template <class V>
void Campos(V& v, Planta_Cascada& p) {
    v.Campo("Volumen", p.Volumen);
    v.Campo("Cv_FV1001", p.Cv_FV1001, Nombrado);
    v.Campo("Caracteristica_Iso_FV1001", p.Caracteristica_Iso_FV1001);
    v.Campo("Presion_1_FV1001", p.Presion_1_FV1001, Nombrado);
    v.Campo("Presion_2_FV1001", p.Presion_2_FV1001, Nombrado);
    v.Campo("Apertura_FV1001", p.Apertura_FV1001);
    v.Campo("Caudal_FV1001", p.Caudal_FV1001);
    v.Campo("Ruido_FT1001", p.Ruido_FT1001, Nombrado);
    v.Campo("Bomba_Aspirando", p.Bomba_Aspirando);
    v.Objeto("Retardo_FV1001", [&] { Campos(v, p.Retardo_FV1001); });
}

template <class V>
void Campos(V& v, Planta_Solidos& p) {
    v.Campo("Segmento", p.Segmento, Limites{0, 100});
    v.Campo("WT1001", p.WT1001);
    v.Campo("Rango_WT1001", p.Rango_WT1001, Nombrado);
    v.Campo("Limite_Alto_Caudal", p.Limite_Alto_Caudal, Nombrado);
    v.Campo("Limite_Bajo_Caudal", p.Limite_Bajo_Caudal, Nombrado);
    v.Campo("Alto_Caudal", p.Alto_Caudal);
    v.Campo("Bajo_Caudal", p.Bajo_Caudal);
    v.Campo("Apertura_Tolva", p.Apertura_Tolva, Nombrado);
    v.Campo("Slider1", p.Slider1);
    v.Campo("Ruido_Tolva", p.Ruido_Tolva, Nombrado);
    v.Campo("Tiempo_Transporte", p.Tiempo_Transporte);
    v.Campo("Limite_Tolva_Abierta", p.Limite_Tolva_Abierta, Nombrado);
    v.Campo("Limite_Tolva_Cerrada", p.Limite_Tolva_Cerrada, Nombrado);
    v.Campo("Tolva_Abierta", p.Tolva_Abierta);
    v.Campo("Tolva_Cerrada", p.Tolva_Cerrada);
    v.Campo("Contador_Cinta", p.Contador_Cinta);
    v.Campo("Contador_Muestreo", p.Contador_Muestreo, std::int64_t{0}, Ciclos_Maximos);
}

template <class V>
void Campos(V& v, Planta_Intercambiador& p) {
    v.Campo("FT1002", p.FT1002, Nombrado);
    v.Campo("Rango_FT1002", p.Rango_FT1002, Nombrado);
    v.Campo("TT1002", p.TT1002, Nombrado);
    v.Campo("TT1001", p.TT1001);
    v.Campo("Rango_TT1001", p.Rango_TT1001, Nombrado);
    v.Campo("TT2001", p.TT2001);
    v.Campo("Rango_TT2001", p.Rango_TT2001, Nombrado);
    v.Campo("Capacidad_FV1001", p.Capacidad_FV1001, Nombrado);
    v.Campo("Capacidad_TV2001", p.Capacidad_TV2001, Nombrado);
    v.Campo("FT1001", p.FT1001);
    v.Campo("Rango_FT1001", p.Rango_FT1001, Nombrado);
    v.Campo("Coeficiente_A", p.Coeficiente_A, Nombrado);
    v.Campo("Coeficiente_B", p.Coeficiente_B, Nombrado);
    v.Campo("Coeficiente_C", p.Coeficiente_C, Nombrado);
    v.Campo("Factor_Feedforward", p.Factor_Feedforward, Nombrado);
    v.Campo("Consigna_Feedforward", p.Consigna_Feedforward);
    v.Campo("Apertura_FV1001", p.Apertura_FV1001);
    v.Campo("Apertura_TV2001", p.Apertura_TV2001);
    v.Campo("Caudal_Vapor_1", p.Caudal_Vapor_1);
    v.Campo("Caudal_Vapor_2", p.Caudal_Vapor_2);
    v.Objeto("Llag_Caudal", [&] { Campos(v, p.Llag_Caudal); });
    v.Objeto("Linea_FV1001", [&] { Campos(v, p.Linea_FV1001); });
    v.Objeto("Linea_TV2001", [&] { Campos(v, p.Linea_TV2001); });
    v.Objeto("Linea_Vapor_1", [&] { Campos(v, p.Linea_Vapor_1); });
    v.Objeto("Linea_Vapor_2", [&] { Campos(v, p.Linea_Vapor_2); });
    v.Objeto("Linea_Caudal", [&] { Campos(v, p.Linea_Caudal); });
    v.Objeto("Linea_Temperatura", [&] { Campos(v, p.Linea_Temperatura); });
}

template <class V>
void Campos(V& v, Planta_Reactor& p) {
    v.Campo("TT1001", p.TT1001);
    v.Campo("Rango_TT1001", p.Rango_TT1001, Nombrado);
    v.Campo("Contenido_Calor", p.Contenido_Calor);
    v.Campo("Calor_Reaccion", p.Calor_Reaccion);
    v.Campo("Nivel_Reactor", p.Nivel_Reactor, Nombrado);
    v.Campo("Temperatura_Vapor", p.Temperatura_Vapor, Nombrado);
    v.Campo("Temperatura_Agua", p.Temperatura_Agua, Nombrado);
    v.Campo("Coeficiente_Vapor", p.Coeficiente_Vapor, Nombrado);
    v.Campo("Coeficiente_Agua", p.Coeficiente_Agua, Nombrado);
    v.Campo("Coeficiente_Perdidas", p.Coeficiente_Perdidas, Nombrado);
    v.Campo("Capacidad_TICV_A", p.Capacidad_TICV_A, Nombrado);
    v.Campo("Capacidad_TICV_B", p.Capacidad_TICV_B, Nombrado);
    v.Campo("Apertura_TICV_A", p.Apertura_TICV_A);
    v.Campo("Apertura_TICV_B", p.Apertura_TICV_B);
    v.Campo("Caudal_Vapor", p.Caudal_Vapor);
    v.Campo("Caudal_Agua", p.Caudal_Agua);
    v.Campo("Tiempo_Reaccion", p.Tiempo_Reaccion);
    v.Campo("Factor_Reaccion_I", p.Factor_Reaccion_I, Nombrado);
    v.Campo("Factor_Reaccion_II", p.Factor_Reaccion_II, Nombrado);
    v.Campo("Valvula_Producto_Final", p.Valvula_Producto_Final);
    v.Campo("Bloqueo_Agua", p.Bloqueo_Agua);
    v.Campo("Valvula_Producto_Inicial", p.Valvula_Producto_Inicial);
    v.Campo("Bloqueo_Vapor", p.Bloqueo_Vapor);
    v.Campo("Valvula_Reactivo", p.Valvula_Reactivo);
    v.Campo("Valvula_Catalizador", p.Valvula_Catalizador);
    v.Campo("Agitador", p.Agitador);
    v.Campo("Paso_Actual", p.Paso_Actual, std::int16_t{0}, std::int16_t{11});
    v.Campo("Contador_Paso", p.Contador_Paso);
    v.Campo("Contador_Condicion", p.Contador_Condicion);
    v.Objeto("Linea_Vapor", [&] { Campos(v, p.Linea_Vapor); });
    v.Objeto("Linea_Agua", [&] { Campos(v, p.Linea_Agua); });
    v.Objeto("Linea_Calor", [&] { Campos(v, p.Linea_Calor); });
    v.Objeto("Linea_Temperatura", [&] { Campos(v, p.Linea_Temperatura); });
}

template <class V>
void Campos(V& v, Planta_Comparacion& p) {
    v.Campo("Ganancia", p.Ganancia, Nombrado);
    v.Campo("Perturbacion", p.Perturbacion, Nombrado);
    v.Campo("Medida_Proceso", p.Medida_Proceso);
    v.Campo("Entrada_Proceso", p.Entrada_Proceso);
    v.Campo("Rampa", p.Rampa);
    v.Campo("Lazo_Abierto", p.Lazo_Abierto);
    v.Campo("Algoritmo_Control", p.Algoritmo_Control, Algoritmo::No_Inter_Incremental, Algoritmo::Inter_Posicional);
    v.Objeto("Proceso", [&] { Campos(v, p.Proceso); });
}

template <class V>
void Campos(V& v, Display_Nivel& d) {
    v.Campo("Texto_Nivel", d.Texto_Nivel);
    v.Campo("Barra_Nivel", d.Barra_Nivel);
    v.Campo("Texto_FT1001", d.Texto_FT1001);
    v.Campo("Texto_FT1002", d.Texto_FT1002);
    v.Campo("Hora", d.Hora);
    v.Campo("Lampara_Alarma", d.Lampara_Alarma);
    v.Campo("Lampara_Bomba", d.Lampara_Bomba);
}

template <class V>
void Campos(V& v, Alarmas_Nivel& a) {
    v.Campo("Lineas", a.Lineas);
    v.Campo("Lampara_Alto", a.Lampara_Alto);
    v.Campo("Lampara_Bajo", a.Lampara_Bajo);
}

template <class V>
void Campos(V& v, Display_Solidos& d) {
    v.Campo("Texto_WT1001", d.Texto_WT1001);
    v.Campo("Gauge2", d.Gauge2);
    v.Campo("Hora", d.Hora);
    v.Campo("Lampara_Alarma", d.Lampara_Alarma);
    v.Campo("Descarga_Visible", d.Descarga_Visible);
    v.Campo("Lampara_Muestreo_Verde", d.Lampara_Muestreo_Verde);
}

template <class V>
void Campos(V& v, Alarmas_Solidos& a) {
    v.Campo("Lineas", a.Lineas);
}

template <class V>
void Campos(V& v, Display_Intercambiador& d) {
    v.Campo("Texto_TT2001", d.Texto_TT2001);
    v.Campo("Texto_TT1001", d.Texto_TT1001);
    v.Campo("Texto_Consigna_Feedforward", d.Texto_Consigna_Feedforward);
    v.Campo("Hora", d.Hora);
}

template <class V>
void Campos(V& v, Display_Reactor& d) {
    v.Titulo("Texto_Paso", d.Texto_Paso);
    v.Campo("Cuenta_Atras", d.Cuenta_Atras);
    v.Campo("Progreso", d.Progreso);
    v.Campo("Cima_Liquido", d.Cima_Liquido);
    v.Campo("Camisa_Solida", d.Camisa_Solida);
    v.Campo("Color_Camisa", d.Color_Camisa);
    v.Campo("Linea_Salida_Agua", d.Linea_Salida_Agua);
    v.Campo("Linea_Forzado_Agua", d.Linea_Forzado_Agua);
    v.Campo("Fondo_Forzado", d.Fondo_Forzado);
    v.Campo("Iniciar_Habilitado", d.Iniciar_Habilitado);
    v.Campo("Catalizador_Habilitado", d.Catalizador_Habilitado);
    v.Campo("Situacion_Habilitado", d.Situacion_Habilitado);
    v.Campo("Texto_TICV_A", d.Texto_TICV_A);
    v.Campo("Texto_TICV_B", d.Texto_TICV_B);
    v.Campo("Temperatura", d.Temperatura);
    v.Campo("Lampara_Salida", d.Lampara_Salida);
    v.Campo("Hora", d.Hora);
}

template <class V>
void Campos(V& v, Display_Comparacion& d) {
    v.Campo("Texto_Medida", d.Texto_Medida);
    v.Campo("Texto_Entrada", d.Texto_Entrada);
    v.Campo("Hora", d.Hora);
}

// The whole situation after "formato", "version" and "Ejercicio", which
// the reader needs first: they say what follows.
template <class V>
void Campos(V& v, Situacion& s) {
    const Partes_Situacion p = Partes_De(s.Ejercicio);
    v.Campo("Ciclos", s.Ciclos, std::int64_t{0}, Ciclos_Maximos);
    v.Campo("Contador_Ciclos", s.Contador_Ciclos, std::int16_t{0}, std::int16_t{4});
    v.Campo("Muestras", s.Muestras, std::int64_t{0}, Ciclos_Maximos);
    v.Campo("Contador_Captura", s.Contador_Captura, std::int32_t{0}, std::int32_t{60});
    v.Objeto("Compartidos", [&] {
        v.Campo("Estado_Alarma", s.Estado_Alarma, std::int16_t{0}, std::int16_t{2});
        v.Campo("Periodo_Captura", s.Periodo_Captura, std::int16_t{1}, std::int16_t{60});
        v.Campo("Escala_Historia", s.Escala_Historia);
        v.Campo("Objetivo_Ruido", s.Objetivo_Ruido);
    });
    v.Objeto("Controladores", [&] {
        auto uno = [&v](bool usa, const char* tag, Controlador& c, Display_Controlador& d) {
            if (!usa) return;
            v.Objeto(tag, [&] {
                Campos(v, c);
                v.Objeto("Display", [&] { Campos(v, d); });
            });
        };
        uno(p.LIC1001, "LIC1001", s.LIC1001, s.Display_LIC1001);
        uno(p.FIC1001, "FIC1001", s.FIC1001, s.Display_FIC1001);
        uno(p.TIC1001, "TIC1001", s.TIC1001, s.Display_TIC1001);
        uno(p.TIC2001, "TIC2001", s.TIC2001, s.Display_TIC2001);
        uno(p.WIC1001, "WIC1001", s.WIC1001, s.Display_WIC1001);
    });
    v.Objeto("Plantas", [&] {
        if (p.Nivel) v.Objeto("Nivel", [&] { Campos(v, s.Nivel); });
        if (p.Cascada) v.Objeto("Cascada", [&] { Campos(v, s.Cascada); });
        if (p.Solidos) v.Objeto("Solidos", [&] { Campos(v, s.Solidos); });
        if (p.Intercambiador) v.Objeto("Intercambiador", [&] { Campos(v, s.Intercambiador); });
        if (p.Reactor) v.Objeto("Reactor", [&] { Campos(v, s.Reactor); });
        if (p.Comparacion) v.Objeto("Comparacion", [&] { Campos(v, s.Comparacion); });
    });
    v.Objeto("Ejercicio_Propio", [&] {
        switch (s.Ejercicio) {
            case 1:
            case 2:
                v.Objeto("Display", [&] { Campos(v, s.Display_Deposito); });
                v.Objeto("Alarmas", [&] { Campos(v, s.Alarmas_Deposito); });
                break;
            case 3:
                v.Objeto("Display", [&] { Campos(v, s.Display_Solidos_); });
                v.Objeto("Alarmas", [&] { Campos(v, s.Alarmas_Solidos_); });
                break;
            case 4: v.Objeto("Display", [&] { Campos(v, s.Display_Intercambiador_); }); break;
            case 5: v.Objeto("Display", [&] { Campos(v, s.Display_Reactor_); }); break;
            case 6: v.Objeto("Display", [&] { Campos(v, s.Display_Comparacion_); }); break;
            default: break;
        }
    });
    v.Campo("Azar", s.Azar);
    v.Campo("Pantalla", s.Pantalla);
}

// ---------------------------------------------------------------------------
// Writer.

using Json = nlohmann::ordered_json;

class Escritor {
public:
    explicit Escritor(Json& raiz) : j_(&raiz) {}

    template <class T>
    void Campo(const char* nombre, const T& x) {
        (*j_)[nombre] = x;
    }
    template <class T>
    void Campo(const char* nombre, const T& x, T, T) {
        if constexpr (std::is_enum_v<T>) (*j_)[nombre] = static_cast<std::underlying_type_t<T>>(x);
        else (*j_)[nombre] = x;
    }
    template <class T>
    void Campo(const char* nombre, const T& x, Limites) {
        (*j_)[nombre] = x;
    }
    void Titulo(const char* nombre, std::string_view t) { (*j_)[nombre] = std::string(t); }
    template <class F>
    void Objeto(const char* nombre, F&& f) {
        Json* fuera = j_;
        Json& dentro = (*fuera)[nombre] = Json::object();
        j_ = &dentro;
        f();
        j_ = fuera;
    }

private:
    Json* j_;
};

// ---------------------------------------------------------------------------
// Reader: every field must be there with its type and range, and nothing
// else may be.

struct Mal {
    std::string Texto;
};

class Lector {
public:
    explicit Lector(const nlohmann::json& raiz) : j_(&raiz) {}

    void Campo(const char* nombre, double& x) { Campo(nombre, x, Limites{-Tope_Estado, Tope_Estado}); }
    void Campo(const char* nombre, double& x, Limites l) { x = Numero(Toma(nombre), Ruta(nombre), l); }
    void Campo(const char* nombre, bool& x) {
        const auto& v = Toma(nombre);
        if (!v.is_boolean()) throw Mal{Ruta(nombre) + " no es true ni false"};
        x = v.get<bool>();
    }
    void Campo(const char* nombre, std::string& x) {
        const auto& v = Toma(nombre);
        if (!v.is_string()) throw Mal{Ruta(nombre) + " no es un texto"};
        x = v.get<std::string>();
    }
    template <class T>
        requires std::is_integral_v<T>
    void Campo(const char* nombre, T& x) {
        Campo(nombre, x, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    }
    template <class T>
    void Campo(const char* nombre, T& x, T minimo, T maximo) {
        if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            U u{};
            Campo(nombre, u, static_cast<U>(minimo), static_cast<U>(maximo));
            x = static_cast<T>(u);
        } else {
            const auto& v = Toma(nombre);
            if (!v.is_number_integer()) throw Mal{Ruta(nombre) + " no es un número entero"};
            const bool dentro = v.is_number_unsigned()
                                    ? std::cmp_greater_equal(v.get<std::uint64_t>(), minimo) &&
                                          std::cmp_less_equal(v.get<std::uint64_t>(), maximo)
                                    : std::cmp_greater_equal(v.get<std::int64_t>(), minimo) &&
                                          std::cmp_less_equal(v.get<std::int64_t>(), maximo);
            if (!dentro) {
                throw Mal{Ruta(nombre) + " está fuera de su rango (de " + std::to_string(minimo) + " a " +
                          std::to_string(maximo) + ")"};
            }
            x = v.get<T>();
        }
    }
    template <std::size_t N>
    void Campo(const char* nombre, std::array<double, N>& x) {
        Campo(nombre, x, Limites{-Tope_Estado, Tope_Estado});
    }
    template <std::size_t N>
    void Campo(const char* nombre, std::array<double, N>& x, Limites l) {
        const auto& v = Toma(nombre);
        if (!v.is_array()) throw Mal{Ruta(nombre) + " no es una lista"};
        if (v.size() != N) {
            throw Mal{Ruta(nombre) + " tiene " + std::to_string(v.size()) + " valores en lugar de " +
                      std::to_string(N)};
        }
        const std::string ruta = Ruta(nombre);
        for (std::size_t i = 0; i < N; ++i) {
            x[i] = Numero(v[i], ruta.substr(0, ruta.size() - 1) + "[" + std::to_string(i) + "]'", l);
        }
    }
    void Campo(const char* nombre, std::vector<std::string>& x) {
        const auto& v = Toma(nombre);
        if (!v.is_array()) throw Mal{Ruta(nombre) + " no es una lista"};
        std::vector<std::string> r;
        for (const auto& e : v) {
            if (!e.is_string()) throw Mal{Ruta(nombre) + " contiene algo que no es un texto"};
            r.push_back(e.get<std::string>());
        }
        x = std::move(r);
    }
    void Campo(const char* nombre, std::map<std::string, std::string>& x) {
        const auto& v = Toma(nombre);
        if (!v.is_object()) throw Mal{Ruta(nombre) + " no es un registro"};
        std::map<std::string, std::string> r;
        for (const auto& [k, e] : v.items()) {
            if (!e.is_string()) throw Mal{Ruta((std::string(nombre) + "." + k).c_str()) + " no es un texto"};
            r[k] = e.get<std::string>();
        }
        x = std::move(r);
    }
    void Titulo(const char* nombre, std::string_view& x) {
        std::string t;
        Campo(nombre, t);
        const auto titulo = Titulo_Paso_Reactor(t);
        if (!titulo) throw Mal{Ruta(nombre) + " no es un paso de la secuencia"};
        x = *titulo;
    }
    template <class F>
    void Objeto(const char* nombre, F&& f) {
        const auto& v = Toma(nombre);
        if (!v.is_object()) throw Mal{Ruta(nombre) + " no es un registro"};
        const nlohmann::json* fuera = j_;
        std::set<std::string> vistos_fuera = std::move(vistos_);
        const std::string ruta_fuera = ruta_;
        vistos_.clear();
        ruta_ = ruta_.empty() ? std::string(nombre) : ruta_ + "." + nombre;
        j_ = &v;
        f();
        Sin_Sobrantes();
        j_ = fuera;
        ruta_ = ruta_fuera;
        vistos_ = std::move(vistos_fuera);
    }
    // No field the lists do not name.
    void Sin_Sobrantes() const {
        for (const auto& [k, e] : j_->items()) {
            if (!vistos_.contains(k)) throw Mal{"campo inesperado " + Ruta(Extracto(k).c_str())};
        }
    }

private:
    // A finite number within `l`; `ruta` names it in the message.
    static double Numero(const nlohmann::json& v, const std::string& ruta, Limites l) {
        if (!v.is_number()) throw Mal{ruta + " no es un número"};
        const double d = v.get<double>();
        if (!std::isfinite(d)) throw Mal{ruta + " no es un número finito"};
        if (!(d >= l.Minimo && d <= l.Maximo)) {
            throw Mal{ruta + " está fuera de su rango (de " + Corto(l.Minimo) + " a " + Corto(l.Maximo) + "): " +
                      Corto(d)};
        }
        return d;
    }
    static std::string Corto(double v) {
        char b[32];
        const auto r = std::to_chars(b, b + sizeof b, v);
        return std::string(b, r.ptr);
    }
    const nlohmann::json& Toma(const char* nombre) {
        const auto it = j_->find(nombre);
        if (it == j_->end()) throw Mal{"falta el campo " + Ruta(nombre)};
        vistos_.insert(nombre);
        return *it;
    }
    std::string Ruta(const char* nombre) const { return "'" + (ruta_.empty() ? "" : ruta_ + ".") + nombre + "'"; }

    const nlohmann::json* j_;
    std::set<std::string> vistos_;
    std::string ruta_;  // the records around, "Plantas.Nivel"
};

template <class E, class D>
void Copia_Display(E* e, D& d, bool poner) {
    if (!e) return;
    if (poner) Acceso_Situacion::Display(*e) = d;
    else d = Acceso_Situacion::Display(*e);
}

template <class E, class A>
void Copia_Alarmas(E* e, A& a, bool poner) {
    if (!e) return;
    if (poner) Acceso_Situacion::Alarmas(*e) = a;
    else a = Acceso_Situacion::Alarmas(*e);
}

// The exercise's own records, into the situation or out of it.
void Propios(Ejercicio& e, Situacion& s, bool poner) {
    Copia_Display(dynamic_cast<Ejercicio_Nivel*>(&e), s.Display_Deposito, poner);
    Copia_Alarmas(dynamic_cast<Ejercicio_Nivel*>(&e), s.Alarmas_Deposito, poner);
    Copia_Display(dynamic_cast<Ejercicio_Cascada*>(&e), s.Display_Deposito, poner);
    Copia_Alarmas(dynamic_cast<Ejercicio_Cascada*>(&e), s.Alarmas_Deposito, poner);
    Copia_Display(dynamic_cast<Ejercicio_Solidos*>(&e), s.Display_Solidos_, poner);
    Copia_Alarmas(dynamic_cast<Ejercicio_Solidos*>(&e), s.Alarmas_Solidos_, poner);
    Copia_Display(dynamic_cast<Ejercicio_Intercambiador*>(&e), s.Display_Intercambiador_, poner);
    Copia_Display(dynamic_cast<Ejercicio_Reactor*>(&e), s.Display_Reactor_, poner);
    Copia_Display(dynamic_cast<Ejercicio_Comparacion*>(&e), s.Display_Comparacion_, poner);
}

// The records of the exercise, both ways: the state's into the situation
// (poner false) or back.
template <class A, class B>
void Pasa(A& a, B& b, bool poner) {
    if (poner) a = b;
    else b = a;
}

void Registros(Estado_Programa& estado, Situacion& s, bool poner) {
    const Partes_Situacion p = Partes_De(s.Ejercicio);
    auto controlador = [poner](bool usa, Controlador& c, Display_Controlador& d, Controlador& sc,
                               Display_Controlador& sd) {
        if (!usa) return;
        Pasa(c, sc, poner);
        Pasa(d, sd, poner);
    };
    controlador(p.LIC1001, estado.LIC1001, estado.Display_LIC1001, s.LIC1001, s.Display_LIC1001);
    controlador(p.FIC1001, estado.FIC1001, estado.Display_FIC1001, s.FIC1001, s.Display_FIC1001);
    controlador(p.TIC1001, estado.TIC1001, estado.Display_TIC1001, s.TIC1001, s.Display_TIC1001);
    controlador(p.TIC2001, estado.TIC2001, estado.Display_TIC2001, s.TIC2001, s.Display_TIC2001);
    controlador(p.WIC1001, estado.WIC1001, estado.Display_WIC1001, s.WIC1001, s.Display_WIC1001);
    if (p.Nivel) Pasa(estado.Nivel, s.Nivel, poner);
    if (p.Cascada) Pasa(estado.Cascada, s.Cascada, poner);
    if (p.Solidos) Pasa(estado.Solidos, s.Solidos, poner);
    if (p.Intercambiador) Pasa(estado.Intercambiador, s.Intercambiador, poner);
    if (p.Reactor) Pasa(estado.Reactor, s.Reactor, poner);
    if (p.Comparacion) Pasa(estado.Comparacion, s.Comparacion, poner);
    Pasa(estado.Estado_Alarma, s.Estado_Alarma, poner);
    Pasa(estado.Periodo_Captura, s.Periodo_Captura, poner);
    Pasa(estado.Escala_Historia, s.Escala_Historia, poner);
    Pasa(estado.Objetivo_Ruido, s.Objetivo_Ruido, poner);
}

}  // namespace

Partes_Situacion Partes_De(int ejercicio) {
    Partes_Situacion p;
    switch (ejercicio) {
        case 1: p.LIC1001 = p.Nivel = true; break;
        case 2: p.LIC1001 = p.FIC1001 = p.Nivel = p.Cascada = true; break;
        case 3: p.WIC1001 = p.Solidos = true; break;
        case 4: p.FIC1001 = p.TIC1001 = p.TIC2001 = p.Intercambiador = true; break;
        case 5: p.TIC2001 = p.Reactor = true; break;
        case 6: p.TIC2001 = p.Comparacion = true; break;
        default: break;
    }
    return p;
}

Situacion Toma_Situacion(const Estado_Programa& estado, const Ejercicio& e, const Contadores_Situacion& c) {
    Situacion s;
    s.Ejercicio = e.Numero();
    s.Ciclos = c.Ciclos;
    s.Contador_Ciclos = e.Contador_Ciclos;
    s.Muestras = c.Muestras;
    s.Contador_Captura = c.Contador_Captura;
    // Only reads: the state and the exercise are not changed.
    Registros(const_cast<Estado_Programa&>(estado), s, false);
    Propios(const_cast<Ejercicio&>(e), s, false);
    s.Azar = estado.Azar.Estado_Texto();
    return s;
}

void Pon_Situacion(const Situacion& s, Estado_Programa& estado, Ejercicio& e) {
    Situacion& fuente = const_cast<Situacion&>(s);  // only read (poner true)
    Registros(estado, fuente, true);
    Propios(e, fuente, true);
    e.Contador_Ciclos = s.Contador_Ciclos;
    estado.Ejercicio_Abierto = true;
    estado.Ejercicio_Activo = s.Ejercicio;
    estado.Azar.Pon_Estado_Texto(s.Azar);
}

std::string Escribe_Situacion(const Situacion& s) {
    Json j = Json::object();
    j["formato"] = Nombre_Formato;
    j["version"] = Version_Situacion;
    j["Ejercicio"] = s.Ejercicio;
    Escritor w(j);
    Campos(w, const_cast<Situacion&>(s));  // the writer only reads
    std::string texto = j.dump(1, '\t');
    texto += '\n';
    return texto;
}

std::variant<Situacion, std::string> Lee_Situacion(std::string_view texto) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(texto.begin(), texto.end());
    } catch (const nlohmann::json::parse_error& e) {
        return "no es un archivo de situación (" +
               std::string(e.byte >= texto.size() ? "termina antes de tiempo" : "no es JSON") + ", byte " +
               std::to_string(e.byte) + ")";
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e999"): the library quotes it
        // after its bracketed code.
        const std::string_view w = e.what();
        const auto fin = w.find("] ");
        return "tiene un número que no es finito (" +
               Extracto(fin == std::string_view::npos ? w : w.substr(fin + 2), 80) + ")";
    }
    try {
        if (!j.is_object()) throw Mal{"no es un archivo de situación (no hay un registro arriba)"};
        const auto f = j.find("formato");
        if (f == j.end() || !f->is_string() || f->get<std::string>() != Nombre_Formato) {
            throw Mal{"no es un archivo de situación ('formato' no es \"" + std::string(Nombre_Formato) + "\")"};
        }
        const auto v = j.find("version");
        if (v == j.end() || !v->is_number_integer()) throw Mal{"falta el campo 'version'"};
        if (v->get<std::int64_t>() > Version_Situacion) {
            throw Mal{"hecha por una versión más nueva del programa (situación de versión " +
                      std::to_string(v->get<std::int64_t>()) + ", este programa lee hasta la " +
                      std::to_string(Version_Situacion) + ")"};
        }
        if (v->get<std::int64_t>() < 1) throw Mal{"'version' está fuera de su rango"};
        Situacion s;
        Lector r(j);
        std::string formato;
        std::int32_t version = 0;
        r.Campo("formato", formato);
        r.Campo("version", version);
        r.Campo("Ejercicio", s.Ejercicio, std::int16_t{1}, std::int16_t{6});
        Campos(r, s);
        r.Sin_Sobrantes();
        Generador_Uniforme prueba;
        // "" comes from a source without a state (a test's fixed numbers).
        if (!s.Azar.empty() && !prueba.Pon_Estado_Texto(s.Azar)) throw Mal{"'Azar' no es un estado del generador aleatorio"};
        if (s.Muestras > s.Ciclos) throw Mal{"'Muestras' es mayor que 'Ciclos'"};
        return s;
    } catch (const Mal& m) {
        return m.Texto;
    }
}

std::variant<Situacion, std::string> Lee_Situacion_Archivo(const std::string& archivo) {
    std::string texto;
    if (auto e = Lee_Archivo_Seguro(archivo, Limites_Situacion, texto)) return *e;
    auto r = Lee_Situacion(texto);
    if (auto* e = std::get_if<std::string>(&r)) return archivo + ": " + *e;
    return r;
}

std::optional<std::string> Texto_Para_Guardar(const Situacion& s, std::string& texto) {
    std::string t = Escribe_Situacion(s);
    auto r = Lee_Situacion(t);
    if (auto* e = std::get_if<std::string>(&r)) return "no se guarda una situación que no se podría cargar: " + *e;
    texto = std::move(t);
    return std::nullopt;
}

std::optional<std::string> Guarda_Situacion_Archivo(const std::string& archivo, const Situacion& s) {
    std::string texto;
    if (auto e = Texto_Para_Guardar(s, texto)) return archivo + ": " + *e;
    return Escribe_Archivo_Atomico(archivo, texto);
}

}  // namespace talvek
