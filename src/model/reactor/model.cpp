// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reactor/model.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "model/catalogo_mensajes.h"

namespace talvek {
namespace {

// The sequence's step captions, from the message catalogue.
constexpr std::array<std::string_view, 11> Titulos{
    Texto_Fijo(Id_Mensaje::Paso_Sistema_Parado),        Texto_Fijo(Id_Mensaje::Paso_Llenando),
    Texto_Fijo(Id_Mensaje::Paso_Espera),                Texto_Fijo(Id_Mensaje::Paso_Anadiendo_Reactivo),
    Texto_Fijo(Id_Mensaje::Paso_Espera),                Texto_Fijo(Id_Mensaje::Paso_Agitador),
    Texto_Fijo(Id_Mensaje::Paso_Calentando),            Texto_Fijo(Id_Mensaje::Paso_Anadiendo_Catalizador),
    Texto_Fijo(Id_Mensaje::Paso_Reaccion),              Texto_Fijo(Id_Mensaje::Paso_Enfriando),
    Texto_Fijo(Id_Mensaje::Paso_Vaciando),
};

// a + b on a 16-bit count, held at the ends of the range instead of wrapping.
std::int16_t Suma16(std::int16_t a, int b) {
    const int s = a + b;
    return static_cast<std::int16_t>(std::clamp(s, int{std::numeric_limits<std::int16_t>::min()},
                                                int{std::numeric_limits<std::int16_t>::max()}));
}

}  // namespace

Titulos_Fijos Titulos_Paso_Reactor() { return Titulos; }

std::string Texto_Entero(double x) {
    if (!std::isfinite(x)) return "0";
    double r = std::nearbyint(x);  // halves to even
    if (r == 0) r = 0;             // drops the sign of -0
    char buf[400];
    const auto fin = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 0);
    return std::string(buf, fin.ptr);
}

Ejercicio_Reactor::Ejercicio_Reactor(Estado_Programa& estado) : Ejercicio(estado) {
    // Its temperature control means something from heating to the end of
    // the reaction only.
    const Planta_Reactor& p = estado_.Reactor;
    alarmas_isa_.Desviacion("TIC1001", estado_.TIC2001, 10, [&p] { return p.Paso_Actual < 6 || p.Paso_Actual > 8; });
}

void Ejercicio_Reactor::Inicializa() {
    Planta_Reactor& p = estado_.Reactor;
    // A screen that opens starts from its design values.
    display_ = Display_Reactor{};

    // The steam and water lines only get their counts here; step 3 fills
    // them at 0.
    p.Linea_Vapor.Muestras_Retardo = 5;
    p.Linea_Vapor.Muestras_Lag = 10;
    p.Linea_Agua.Muestras_Retardo = 5;
    p.Linea_Agua.Muestras_Lag = 10;
    Llena_Retardo(p.Linea_Calor, 16, 25, 25);
    Llena_Retardo(p.Linea_Temperatura, 5, 10, 25);

    p.Temperatura_Vapor = 300;
    p.Temperatura_Agua = 30;
    p.Tiempo_Reaccion = 7500;

    p.Capacidad_TICV_A = 50;
    p.Capacidad_TICV_B = 50;
    p.Coeficiente_Vapor = 0.5;
    p.Coeficiente_Agua = 0.3;
    p.Coeficiente_Perdidas = 3;

    p.TT1001 = 25;
    p.Rango_TT1001 = 300;

    // Remoto and both trackings are left as they are; Paso(0) below sets
    // Realimentacion.
    Aplica_Valores_Iniciales(estado_.TIC2001, {.Rango = p.Rango_TT1001, .Consigna = 160, .Salida = 100,
                                               .Automatico = true, .Banda_Proporcional = 80, .Tiempo_Reajuste = 5,
                                               .Tiempo_Avance = 0, .Accion = false, .Precarga = 100,
                                               .Ganancia_Derivada = 10});

    display_.Camisa_Solida = false;
    Paso(0);

    p.Factor_Reaccion_I = 1100;
    p.Factor_Reaccion_II = 1800;
}

void Ejercicio_Reactor::Ejecuta_Proceso() {
    Planta_Reactor& p = estado_.Reactor;
    Controlador& c = estado_.TIC2001;
    Acciones_Paso();

    c.Medida = fallas_.Lee(tt1001_, p.TT1001, 0, p.Rango_TT1001, estado_.Azar);
    Pid_Posicional(c, estado_.Display_TIC2001);

    p.Apertura_TICV_A = Limita_Porcentaje((c.Salida - 50) * 2);
    if (p.Paso_Actual == 9 || p.Paso_Actual == 10) {
        p.Apertura_TICV_B = 100;
    } else {
        p.Apertura_TICV_B = 100 - Limita_Porcentaje(c.Salida * 2);
    }
    p.Apertura_TICV_A = fallas_.Abre(ticv_a_, p.Apertura_TICV_A);
    p.Apertura_TICV_B = fallas_.Abre(ticv_b_, p.Apertura_TICV_B);
    Entrada_agua();
    Entrada_vapor();
}

void Ejercicio_Reactor::Entrada_vapor() {
    Planta_Reactor& p = estado_.Reactor;
    if (!p.Bloqueo_Vapor) {
        p.Caudal_Vapor = 0;
        return;
    }
    p.Linea_Vapor.Entrada = p.Apertura_TICV_A / 100 * p.Capacidad_TICV_A;
    p.Caudal_Vapor = Avanza_Retardo(p.Linea_Vapor);
}

void Ejercicio_Reactor::Entrada_agua() {
    Planta_Reactor& p = estado_.Reactor;
    // Without cooling water (the fault) the jacket gets none, whatever the valves.
    if (!p.Bloqueo_Agua || fallas_.Equipo_Activo(r1001_)) {
        p.Caudal_Agua = 0;
        return;
    }
    p.Linea_Agua.Entrada = p.Apertura_TICV_B / 100 * p.Capacidad_TICV_B;
    p.Caudal_Agua = Avanza_Retardo(p.Linea_Agua);
}

void Ejercicio_Reactor::Balance_Calor(bool con_reaccion) {
    Planta_Reactor& p = estado_.Reactor;
    const double T = p.TT1001;
    const double P = (p.Temperatura_Agua - T) * p.Caudal_Agua * p.Coeficiente_Agua +
                     (p.Temperatura_Vapor - T) * p.Caudal_Vapor * p.Coeficiente_Vapor;
    const double perdidas = p.Coeficiente_Perdidas * T;
    if (con_reaccion) {
        p.Linea_Calor.Entrada = (P + p.Calor_Reaccion - perdidas) * 0.2 / 3600;
    } else {
        p.Linea_Calor.Entrada = (P - perdidas) * 0.2 / 3600;
    }
    p.Contenido_Calor = p.Contenido_Calor + Avanza_Retardo(p.Linea_Calor);
    p.Linea_Temperatura.Entrada = p.Contenido_Calor;
    p.TT1001 = Avanza_Retardo(p.Linea_Temperatura);
}

void Ejercicio_Reactor::Cuenta(double x) { display_.Cuenta_Atras = Texto_Entero(x); }

void Ejercicio_Reactor::Progreso(double x) { display_.Progreso = A_Entero16(Limita_Porcentaje(x)); }

void Ejercicio_Reactor::Paso(std::int16_t comando) {
    Planta_Reactor& p = estado_.Reactor;
    if (comando == 0) {
        p.Paso_Actual = 0;
        display_.Linea_Salida_Agua = true;
        display_.Linea_Forzado_Agua = false;
        display_.Fondo_Forzado = Color_Reactor::Gris_Claro;
    } else if (comando == 1) {
        p.Paso_Actual = Suma16(p.Paso_Actual, 1);
    } else if (comando == -1) {
        p.Paso_Actual = Suma16(p.Paso_Actual, -1);
    }
    Entra_En_Paso();
}

void Ejercicio_Reactor::Entra_En_Paso() {
    Planta_Reactor& p = estado_.Reactor;
    Display_Reactor& s = display_;
    const std::int16_t paso = p.Paso_Actual;
    if (paso < 0 || paso > 10) return;
    switch (paso) {
        case 0: {
            p.TT1001 = 25;
            Llena_Retardo(p.Linea_Calor, 25);
            Llena_Retardo(p.Linea_Temperatura, 25);
            s.Texto_Paso = Titulos[0];
            p.Valvula_Producto_Final = false;
            p.Bloqueo_Agua = false;
            p.Valvula_Producto_Inicial = false;
            p.Bloqueo_Vapor = false;
            p.Valvula_Reactivo = false;
            p.Valvula_Catalizador = false;
            p.Agitador = false;
            s.Cuenta_Atras = " ";
            s.Progreso = 0;
            p.Nivel_Reactor = 0;
            p.Contador_Paso = 0;
            Controlador& c = estado_.TIC2001;
            c.Consigna = 160;
            c.Salida = 100;
            c.Realimentacion = 100;
            c.Automatico = true;
            s.Cima_Liquido = 250 - 0.8 * p.Nivel_Reactor;
            s.Iniciar_Habilitado = true;
            break;
        }
        case 1:
            s.Texto_Paso = Titulos[1];
            p.Valvula_Producto_Inicial = true;
            s.Iniciar_Habilitado = false;
            break;
        case 2:
            p.Valvula_Producto_Inicial = false;
            s.Texto_Paso = Titulos[2];
            p.Contador_Paso = 0;
            break;
        case 3:
            s.Texto_Paso = Titulos[3];
            p.Valvula_Reactivo = true;
            p.Contador_Paso = 0;
            break;
        case 4:
            s.Texto_Paso = Titulos[4];
            p.Contador_Paso = 0;
            p.Valvula_Reactivo = false;
            break;
        case 5:
            s.Texto_Paso = Titulos[5];
            p.Contador_Paso = 0;
            p.Agitador = true;
            break;
        case 6:
            s.Texto_Paso = Titulos[6];
            p.Bloqueo_Agua = true;
            p.Bloqueo_Vapor = true;
            s.Cuenta_Atras = " ";
            s.Progreso = 0;
            s.Camisa_Solida = true;
            p.Contador_Condicion = 0;
            break;
        case 7:
            s.Texto_Paso = Titulos[7];
            p.Valvula_Catalizador = true;
            s.Progreso = 0;
            s.Cuenta_Atras = " ";
            p.Contador_Condicion = 0;
            s.Catalizador_Habilitado = false;
            break;
        case 8:
            s.Texto_Paso = Titulos[8];
            p.Valvula_Catalizador = false;
            s.Progreso = 0;
            s.Cuenta_Atras = " ";
            p.Contador_Condicion = 0;
            break;
        case 9:
            s.Texto_Paso = Titulos[9];
            p.Bloqueo_Agua = true;
            p.Bloqueo_Vapor = false;
            s.Linea_Salida_Agua = false;
            s.Linea_Forzado_Agua = true;
            s.Fondo_Forzado = Color_Reactor::Verde;
            p.Contador_Condicion = 0;
            break;
        case 10:
            p.Agitador = false;
            s.Texto_Paso = Titulos[10];
            p.Valvula_Producto_Final = true;
            p.Bloqueo_Agua = false;
            p.Bloqueo_Vapor = false;
            break;
        default: break;
    }
}

// The step-dependent part of one tick. Where a step advances, the new
// step's entry actions run at once and the rest of the old step's actions
// see their values (a counter back at 0, for one).
void Ejercicio_Reactor::Acciones_Paso() {
    Planta_Reactor& p = estado_.Reactor;
    Display_Reactor& s = display_;
    const Controlador& c = estado_.TIC2001;
    double& L = p.Nivel_Reactor;
    std::int16_t& C = p.Contador_Paso;
    std::int16_t& K = p.Contador_Condicion;
    switch (p.Paso_Actual) {
        case 1:
            L = L + 1;
            s.Cima_Liquido = 250 - 0.8 * L;
            if (L >= 80) Paso(1);
            Progreso(L);
            Cuenta((80 - L) / 10);
            break;
        case 2:
        case 4:
        case 5:
            C = Suma16(C, 1);
            if (C > 50) Paso(1);
            Cuenta((50.0 - C) / 5);
            break;
        case 3:
            L = L + 1;
            C = Suma16(C, 5);
            s.Cima_Liquido = 250 - L;
            if (C >= 100) Paso(1);
            if (C < 100) Progreso(C);
            Cuenta((100.0 - C) / 10);
            p.Contenido_Calor = 25;
            Llena_Retardo(p.Linea_Vapor, 0);
            Llena_Retardo(p.Linea_Agua, 0);
            Llena_Retardo(p.Linea_Calor, 0);
            break;
        case 6:
            s.Texto_Paso = c.Salida > 50 ? Titulos[6] : Titulos[9];
            Balance_Calor(true);
            if (std::fabs(p.TT1001 - c.Consigna) >= 20) {
                p.Calor_Reaccion = 0;
                K = 0;
            } else {
                if (p.Calor_Reaccion < p.Factor_Reaccion_I) p.Calor_Reaccion = p.Calor_Reaccion + 20;
                s.Catalizador_Habilitado = true;
            }
            break;
        case 7: {
            Balance_Calor(true);
            Valor_Limitado t{p.TT1001, p.Rango_TT1001};
            p.TT1001 = Limita_Rango(t);
            if (p.Calor_Reaccion <= p.Factor_Reaccion_II) {
                p.Calor_Reaccion = p.Calor_Reaccion + (p.Factor_Reaccion_II - 1100) / 100;
            }
            if (p.TT1001 > 100) {
                K = Suma16(K, 1);
                if (K >= 200) Paso(1);
            } else {
                K = 0;
            }
            Cuenta((200.0 - K) / 5);
            break;
        }
        case 8: {
            Balance_Calor(true);
            Valor_Limitado t{p.TT1001, p.Rango_TT1001};
            p.TT1001 = Limita_Rango(t);
            if (p.TT1001 > 100) {
                K = Suma16(K, 1);
                if (K >= p.Tiempo_Reaccion) Paso(1);
            } else {
                K = 0;
            }
            Cuenta((static_cast<double>(p.Tiempo_Reaccion) - K) / 5);
            break;
        }
        case 9:
            Balance_Calor(false);
            if (p.TT1001 < 40) Paso(1);
            break;
        case 10:
            L = Limita_Porcentaje(L - 1);
            s.Cima_Liquido = 250 - L;
            if (L <= 0) Paso(1);
            Progreso(100 - L);
            s.Cuenta_Atras = Texto_Entero(L) + " %";
            break;
        case 11:
            p.Linea_Temperatura.Entrada = 25;
            p.TT1001 = Avanza_Retardo(p.Linea_Temperatura);
            if (p.TT1001 <= 25) Paso(0);
            break;
        default: break;  // 0 stopped; nothing beyond 11
    }
}

void Ejercicio_Reactor::Iniciar_Proceso() {
    if (!display_.Iniciar_Habilitado) return;
    if (estado_.Reactor.Paso_Actual == 0) Paso(1);
}

void Ejercicio_Reactor::Catalizador() {
    if (!display_.Catalizador_Habilitado) return;
    Paso(1);
}

void Ejercicio_Reactor::Situacion_Inicial() {
    if (!display_.Situacion_Habilitado) return;
    Paso(0);
}

Lamparas_Reactor Ejercicio_Reactor::Lamparas() const {
    const Planta_Reactor& p = estado_.Reactor;
    return {Color_Lampara(p.Valvula_Producto_Final), Color_Lampara(p.Bloqueo_Agua),
            Color_Lampara(p.Valvula_Producto_Inicial), Color_Lampara(p.Bloqueo_Vapor),
            Color_Lampara(p.Valvula_Reactivo), Color_Lampara(p.Valvula_Catalizador),
            Color_Lampara(p.Agitador)};
}

double Ejercicio_Reactor::Lectura_TT1001() const {
    return fallas_.Transmisor_Fallado(tt1001_) ? estado_.TIC2001.Medida : estado_.Reactor.TT1001;
}

Plumas Ejercicio_Reactor::Forma_Plumas() const {
    const Planta_Reactor& p = estado_.Reactor;
    const Controlador& c = estado_.TIC2001;
    return {{Lectura_TT1001(), c.Consigna, c.Salida, 0}, {p.Rango_TT1001, p.Rango_TT1001, 100, 100}};
}

void Ejercicio_Reactor::display() {
    const Planta_Reactor& p = estado_.Reactor;
    const double u = estado_.TIC2001.Salida;
    display_.Texto_TICV_A = Texto_Entero(p.Apertura_TICV_A) + " %";
    display_.Texto_TICV_B = Texto_Entero(p.Apertura_TICV_B) + " %";
    if (p.Caudal_Vapor > 0.2) display_.Color_Camisa = Color_Reactor::Rojo;
    else if (p.Caudal_Agua > 0.2) display_.Color_Camisa = Color_Reactor::Azul;
    else display_.Color_Camisa = Color_Reactor::Gris;
    display_.Temperatura = Lectura_TT1001();
    display_.Hora = Texto_Hora(estado_.Hora.Ahora());
    display_.Lampara_Salida = (u <= 0 || u >= 99.9) ? Color_Reactor::Rojo : Color_Reactor::Verde;
}

void Ejercicio_Reactor::Nombres(Tabla_Nombres& t) {
    Planta_Reactor& p = estado_.Reactor;
    // The reactor's TIC-1001 is the record TIC-2001 of exercise 4.
    t.Controlador_Completo("TIC1001", estado_.TIC2001);
    Nombra_Campos(t, p,
                  {"TT1001", "Paso_Actual", "Nivel_Reactor", "Temperatura_Vapor", "Temperatura_Agua",
                   "Tiempo_Reaccion", "Factor_Reaccion_I", "Factor_Reaccion_II", "Apertura_TICV_A", "Apertura_TICV_B",
                   "Caudal_Vapor", "Caudal_Agua", "Calor_Reaccion", "Contenido_Calor", "Contador_Paso",
                   "Contador_Condicion", "Linea_Calor.Muestras_Retardo", "Linea_Calor.Muestras_Lag", "Bloqueo_Vapor",
                   "Bloqueo_Agua"});
    // The sequence's buttons: whether each is enabled, and the click.
    t.Booleano("Iniciar_Proceso.Habilitado", display_.Iniciar_Habilitado);
    t.Booleano("Catalizador.Habilitado", display_.Catalizador_Habilitado);
    t.Boton("Iniciar_Proceso", [this] { Iniciar_Proceso(); }, [this] { return display_.Iniciar_Habilitado; });
    t.Boton("Catalizador", [this] { Catalizador(); }, [this] { return display_.Catalizador_Habilitado; });
    t.Boton("Situacion_Inicial", [this] { Situacion_Inicial(); }, [this] { return display_.Situacion_Habilitado; });
    Nombres_Comunes(t);
}

}  // namespace talvek
