// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/cascade/model.h"

#include <cmath>

namespace talvek {

double* Destino_Ruido_Cascada(Estado_Programa& estado) {
    switch (estado.Objetivo_Ruido) {
        case Ruido_Del_LT1001: return &estado.Nivel.Ruido_LT1001;
        case Ruido_Del_FT1001: return &estado.Cascada.Ruido_FT1001;
        default: return nullptr;
    }
}

Ejercicio_Cascada::Ejercicio_Cascada(Estado_Programa& estado) : Ejercicio(estado) {
    Define_Alarmas_Deposito(alarmas_isa_, estado_, estado_.Cascada.Apertura_FV1001, "FV1001");
    alarmas_isa_.Desviacion("LIC1001", estado_.LIC1001, 10);
    alarmas_isa_.Desviacion("FIC1001", estado_.FIC1001, 10);
}

void Ejercicio_Cascada::Inicializa() {
    Planta_Nivel& p = estado_.Nivel;
    Planta_Cascada& q = estado_.Cascada;
    Inicia_Retardo(q.Retardo_FV1001, 11, 10);

    // LT1001, Ruido_LT1001, FT1002 and the level itself keep what earlier
    // use left: the first step derives the level from the volume.
    Inicia_Deposito(p);
    q.Volumen = p.Diametro * p.Diametro * 3.14159 / 4 * p.Altura_Util / 2;
    q.Cv_FV1001 = 50;
    q.Caracteristica_Iso_FV1001 = false;
    q.Presion_1_FV1001 = 7;
    q.Presion_2_FV1001 = 2;
    q.Ruido_FT1001 = 0;

    // Both keep the Tracking earlier use left, and the master its
    // Tracking_Consigna too.
    Valores_Iniciales v{.Rango = p.Rango_LT1001, .Consigna = 50, .Salida = 0, .Automatico = false, .Remoto = false,
                        .Banda_Proporcional = 400, .Tiempo_Reajuste = 60, .Tiempo_Avance = 0, .Accion = false,
                        .Ganancia_Derivada = 10};
    Aplica_Valores_Iniciales(estado_.LIC1001, v);
    v.Rango = p.Rango_FT1001;
    v.Consigna = 0;
    v.Tracking_Consigna = false;
    Aplica_Valores_Iniciales(estado_.FIC1001, v);
}

void Ejercicio_Cascada::Ejecuta_Proceso() {
    Planta_Nivel& p = estado_.Nivel;
    Planta_Cascada& q = estado_.Cascada;
    estado_.LIC1001.Medida = p.LT1001;
    estado_.LIC1001.Rango = p.Rango_LT1001;

    q.Retardo_FV1001.Entrada = estado_.FIC1001.Salida;
    q.Apertura_FV1001 = fallas_.Abre(fv1001_, Avanza_Retardo(q.Retardo_FV1001));

    Linea_Entrada();
    Linea_Salida();
    E_Deposito();

    Mide_Nivel(p, estado_.Azar.Uniforme());
    fallas_deposito_.Nivel(fallas_, p, estado_.Azar);
}

void Ejercicio_Cascada::Linea_Entrada() {
    Planta_Nivel& p = estado_.Nivel;
    Planta_Cascada& q = estado_.Cascada;
    const Caudales_Valvula c =
        Ley_Valvula(q.Cv_FV1001, q.Caracteristica_Iso_FV1001, q.Apertura_FV1001, p.Cv_Bypass, p.Apertura_Bypass,
                    q.Presion_1_FV1001, q.Presion_2_FV1001, Division_Valvula::Directa, &presion_);
    q.Caudal_FV1001 = c.Valvula;
    p.Caudal_Bypass = c.Bypass;

    const double r = estado_.Azar.Uniforme();
    p.Caudal_Entrada = (r - 0.5) * p.Rango_FT1001 * q.Ruido_FT1001 / 100 + p.Caudal_Bypass + q.Caudal_FV1001;
    if (!std::isfinite(p.Caudal_Entrada)) p.Caudal_Entrada = 0;
    p.FT1001 = p.Caudal_Entrada;
    if (p.FT1001 < 0) p.FT1001 = 0;
    if (p.FT1001 > p.Rango_FT1001) p.FT1001 = p.Rango_FT1001;
    fallas_deposito_.Entrada(fallas_, p, estado_.Azar);

    estado_.FIC1001.Medida = p.FT1001;
    estado_.FIC1001.Rango = p.Rango_FT1001;
}

void Ejercicio_Cascada::Linea_Salida() {
    fallas_deposito_.Bomba(fallas_, estado_.Nivel);
    Linea_Salida_Bomba(estado_.Nivel, estado_.Cascada.Bomba_Aspirando);
    fallas_deposito_.Salida(fallas_, estado_.Nivel, estado_.Azar);
}

void Ejercicio_Cascada::E_Deposito() {
    Planta_Nivel& p = estado_.Nivel;
    Planta_Cascada& q = estado_.Cascada;
    const double D = p.Diametro;
    const double H = p.Altura_Util;
    const double A = D * D / 4 * 3.14159;
    const double Vmax = A * H * (0.5 / 3 + 0.5);
    const double Vcone = A * H * 0.5 / 3;

    p.Retardo_Entrada.Entrada = p.Caudal_Entrada;
    const double Qt = Avanza_Retardo(p.Retardo_Entrada);

    // A tank with no section, no height or a size beyond a double holds no
    // volume to integrate: volume and level stay where they are.
    if (!(A > 0 && H > 0 && std::isfinite(Vmax))) return;

    q.Volumen = q.Volumen + (Qt - p.Caudal_Salida) * 0.2 / 3600;
    if (q.Volumen > Vmax) q.Volumen = Vmax;
    if (q.Volumen < 0) q.Volumen = 0;
    if (std::isnan(q.Volumen)) q.Volumen = 0;

    double nivel;
    if (q.Volumen > Vcone) {
        nivel = (q.Volumen - Vcone) / A + 0.5 * H;
    } else {
        const double t = 0.5 * H / (D / 2);
        nivel = std::pow(t * t * 3 * q.Volumen / 3.14159, 1.0 / 3);
    }
    // Extreme sizes can overflow the cone's formula; keep the last level.
    if (std::isfinite(nivel)) p.Nivel = nivel;
}

void Ejercicio_Cascada::Control_lic1001() { Pid_Posicional(estado_.LIC1001, estado_.Display_LIC1001); }

void Ejercicio_Cascada::Control_FIC1001() {
    Controlador& fic = estado_.FIC1001;
    if (fic.Remoto) fic.Consigna = estado_.LIC1001.Salida * estado_.Nivel.Rango_FT1001 / 100;
    Pid_Posicional(fic, estado_.Display_FIC1001);
}

Plumas Ejercicio_Cascada::Forma_Plumas() const {
    const Planta_Nivel& p = estado_.Nivel;
    return {{p.LT1001, p.FT1001, estado_.FIC1001.Salida, p.FT1002},
            {p.Rango_LT1001, p.Rango_FT1001, 100, p.Rango_FT1002}};
}

std::array<double, 4> Ejercicio_Cascada::Escalas_Historia() const { return Forma_Plumas().Escala; }

void Ejercicio_Cascada::Mira_Alarmas() {
    Mira_Alarmas_Deposito(estado_, alarmas_, estado_.Cascada.Apertura_FV1001, "FV-1001");
}

void Ejercicio_Cascada::display() { Display_Deposito(estado_, display_); }

Apertura_Ruido Ejercicio_Cascada::Abre_Ruido(Objetivo_Ruido_Cascada objetivo) {
    estado_.Objetivo_Ruido = objetivo;
    if (objetivo == Ruido_Del_FT1001) return {"FT1001", estado_.Cascada.Ruido_FT1001};
    return {"LT1001", estado_.Nivel.Ruido_LT1001};
}

void Ejercicio_Cascada::Nombres(Tabla_Nombres& t) {
    Planta_Nivel& p = estado_.Nivel;
    Planta_Cascada& q = estado_.Cascada;
    t.Controlador_Completo("LIC1001", estado_.LIC1001);
    t.Controlador_Completo("FIC1001", estado_.FIC1001);
    Nombra_Campos(t, q, {"Volumen"});
    Nombra_Campos(t, p, {"Nivel", "LT1001", "FT1001", "FT1002"});
    Nombra_Campos(t, q, {"Apertura_FV1001", "Caudal_FV1001"});
    Nombra_Campos(t, p, {"Caudal_Bypass", "Caudal_Entrada", "Caudal_Salida"});
    Nombra_Campos(t, q,
                  {"Cv_FV1001", "Caracteristica_Iso_FV1001", "Presion_1_FV1001", "Presion_2_FV1001", "Ruido_FT1001"});
    Nombra_Campos(t, p,
                  {"Ruido_LT1001", "Bomba_Marcha", "Velocidad_Bomba", "Apertura_Bypass", "Cv_Bypass", "Q_Max_Bomba",
                   "Rango_FT1001", "Rango_FT1002", "Rango_LT1001", "Diametro", "Altura_Util", "Alarma_Alto",
                   "Alarma_Bajo"});
    Nombra_Campos(t, q, {"Bomba_Aspirando"});
    Nombra_Campos(t, p, {"Alarma_Nivel_Alto", "Alarma_Nivel_Bajo"});
    Nombres_Comunes(t);
}

}  // namespace talvek
