// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/comparison/model.h"

namespace talvek {

Ejercicio_Comparacion::Ejercicio_Comparacion(Estado_Programa& estado) : Ejercicio(estado) {
    alarmas_isa_.Desviacion("C1001", estado_.TIC2001, 10);
}

double Ejercicio_Comparacion::Lectura() const {
    return fallas_.Transmisor_Fallado(medida_) ? estado_.TIC2001.Medida : estado_.Comparacion.Medida_Proceso;
}

void Ejercicio_Comparacion::Inicializa() {
    Planta_Comparacion& p = estado_.Comparacion;
    p.Ganancia = 1;
    Inicia_Retardo(p.Proceso, 55, 150);
    p.Perturbacion = 5;
    p.Medida_Proceso = 0;
    p.Rampa = false;
    p.Lazo_Abierto = false;
    p.Algoritmo_Control = Algoritmo::Inter_Posicional;
    saliente_.reset();

    // Remoto is left as it is: this loop has no remote set point.
    Aplica_Valores_Iniciales(estado_.TIC2001, {.Rango = 100, .Consigna = 55, .Salida = 0, .Automatico = false,
                                               .Banda_Proporcional = 400, .Tiempo_Reajuste = 60, .Tiempo_Avance = 0,
                                               .Accion = false, .Precarga = 100, .Realimentacion = 0,
                                               .Ganancia_Derivada = 10, .Valor_Tracking = 50, .Tracking = false,
                                               .Tracking_Consigna = false});
}

void Ejercicio_Comparacion::Ejecuta_Proceso() {
    Planta_Comparacion& p = estado_.Comparacion;
    const double u = p.Lazo_Abierto ? 0 : fallas_.Abre(entrada_, estado_.TIC2001.Salida);
    p.Entrada_Proceso = u;
    display_.Texto_Entrada = u;
    p.Proceso.Entrada = Limita_Porcentaje(u + p.Perturbacion);
    if (p.Rampa) {
        p.Medida_Proceso = p.Medida_Proceso + 0.1;
    } else {
        const double v = Avanza_Retardo(p.Proceso);
        p.Medida_Proceso = Limita_Porcentaje(p.Ganancia * v);
    }
}

void Ejercicio_Comparacion::Control_lic1001() {
    Controlador& c = estado_.TIC2001;
    const double previa = c.Medida;
    c.Medida = fallas_.Lee(medida_, estado_.Comparacion.Medida_Proceso, 0, 100, estado_.Azar);
    const Algoritmo a = estado_.Comparacion.Algoritmo_Control;
    if (saliente_ && *saliente_ != a && c.Automatico) {
        if (a == Algoritmo::No_Inter_Incremental)
            Alinea_Incremental(c, previa);
        else
            Alinea_Posicional(c);
    }
    saliente_.reset();
    switch (a) {
        case Algoritmo::No_Inter_Incremental:
            Pid_Incremental(c, estado_.Display_TIC2001);
            break;
        case Algoritmo::No_Inter_Posicional:
            Pid_Posicional(c, estado_.Display_TIC2001);
            break;
        case Algoritmo::Inter_Posicional:
            Pid_Interactivo(c, estado_.Display_TIC2001);
            break;
    }
}

Plumas Ejercicio_Comparacion::Forma_Plumas() const {
    const Controlador& c = estado_.TIC2001;
    return {{Lectura(), c.Consigna, c.Salida, 0}, {100, 100, 100, 200}};
}

void Ejercicio_Comparacion::display() {
    display_.Texto_Medida = Lectura();
    display_.Hora = Texto_Hora(estado_.Hora.Ahora());
}

Resultado_Entrada Ejercicio_Comparacion::Entra_Text4(int k, std::string_view texto, char separador) {
    const auto v = Lee_Numero(texto, separador);
    if (!v) return Entrada_No_Numerica(texto, separador);
    Planta_Comparacion& p = estado_.Comparacion;
    switch (k) {
        case 0: {
            double d = *v;
            if (d > 100) d = 100;
            if (d < -100) d = -100;
            p.Perturbacion = d;
            return {{}, p.Perturbacion};
        }
        case 1:
            if (*v >= 0) p.Proceso.Muestras_Retardo = A_Entero16((*v + 1) * 5);
            return {{}, Segundos_Retardo()};
        case 2:
            if (*v > 0) p.Proceso.Muestras_Lag = A_Entero16(*v * 5);
            return {{}, Segundos_Lag()};
        case 3:
            p.Ganancia = *v;
            return {};
        default:
            return {};
    }
}

Resultado_Entrada Ejercicio_Comparacion::Entra_Text7(std::string_view texto, char separador) {
    const auto v = Lee_Numero(texto, separador);
    if (!v) return Entrada_No_Numerica(texto, separador);
    estado_.TIC2001.Ganancia_Derivada = *v;
    return {{}, estado_.TIC2001.Ganancia_Derivada};
}

Resultado_Entrada Ejercicio_Comparacion::Entra_Text8(std::string_view texto, char separador) {
    const auto v = Lee_Numero(texto, separador);
    if (!v) return Entrada_No_Numerica(texto, separador);
    estado_.TIC2001.Valor_Tracking = *v;
    return {};
}

void Ejercicio_Comparacion::Pulsa_Rampa() { estado_.Comparacion.Rampa = !estado_.Comparacion.Rampa; }

void Ejercicio_Comparacion::Pulsa_Interruptor() {
    estado_.Comparacion.Lazo_Abierto = !estado_.Comparacion.Lazo_Abierto;
}

void Ejercicio_Comparacion::Selecciona_Algoritmo(Algoritmo a) {
    Algoritmo& actual = estado_.Comparacion.Algoritmo_Control;
    if (a == actual) return;
    // Only a choice made in automatic needs aligning: manual aligns the
    // state itself at every step.
    if (!saliente_ && estado_.TIC2001.Automatico) saliente_ = actual;
    actual = a;
}

double Ejercicio_Comparacion::Segundos_Retardo() const {
    return estado_.Comparacion.Proceso.Muestras_Retardo / 5.0 - 1;
}

double Ejercicio_Comparacion::Segundos_Lag() const { return estado_.Comparacion.Proceso.Muestras_Lag / 5.0; }

void Ejercicio_Comparacion::Nombres(Tabla_Nombres& t) {
    Planta_Comparacion& p = estado_.Comparacion;
    t.Controlador_Completo("C1001", estado_.TIC2001);
    Nombra_Campos(t, p, {"Medida_Proceso", "Ganancia", "Perturbacion", "Rampa", "Lazo_Abierto"});
    // Only the three options exist; any other number leaves the choice.
    t.Agrega({"Algoritmo", Tipo_Nombre::Entero, [&p] { return static_cast<double>(p.Algoritmo_Control); },
              [this](double x) {
                  if (x == 1 || x == 2 || x == 3) Selecciona_Algoritmo(static_cast<Algoritmo>(static_cast<int>(x)));
              },
              nullptr});
    Nombra_Campos(t, p, {"Proceso.Muestras_Retardo", "Proceso.Muestras_Lag", "Entrada_Proceso"});
    Nombres_Comunes(t);
}

}  // namespace talvek
