// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/frontal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "logic/cajas.h"

namespace talvek {

namespace {

constexpr std::array<Rasgos_Frontal, 5> Tabla_Rasgos{{
    {"f_LIC", "LIC-1001", true, false, false},
    {"f_FIC", "FIC-1001", false, false, false},
    {"f_XIC", "xic-1001", false, true, false},
    {"f_x2ic", "x2ic-1001", false, true, false},
    {"f_WIC", "WIC-1001", true, false, true},
}};

struct Fila_Configuracion {
    Tipo_Frontal Tipo;
    int Ejercicio;
    const char* Titulo;  // nullptr: the window's own
    bool Tracking, Precarga, Check, RL;
    bool Compacta;  // false: the window's own width
};

constexpr Fila_Configuracion Tabla_Configuracion[] = {
    {Tipo_Frontal::LIC, 1, "LIC-1001", false, false, false, false, true},
    {Tipo_Frontal::LIC, 2, nullptr, false, false, true, false, true},
    {Tipo_Frontal::FIC, 2, nullptr, false, false, false, true, true},
    {Tipo_Frontal::WIC, 3, nullptr, false, false, true, false, true},
    {Tipo_Frontal::FIC, 4, "FIC-1001", false, false, false, true, false},
    {Tipo_Frontal::X2IC, 4, "TIC-1001", false, false, true, false, false},
    {Tipo_Frontal::XIC, 4, "TIC-2001", false, false, true, false, false},
    {Tipo_Frontal::XIC, 5, "TIC-1001", false, true, true, false, false},
    {Tipo_Frontal::XIC, 6, "C-1001", true, true, true, false, false},
};

// One preset: band, reset, rate, and the bias when it sets one.
struct Ajuste {
    double BP, Ti, Td;
    std::optional<double> Precarga;
};

struct Fila_Preset {
    Tipo_Frontal Tipo;
    int Ejercicio;
    Ajuste Set1, Set2;
};


const Fila_Preset Tabla_Presets[] = {
    {Tipo_Frontal::LIC, 1, {10, 0.2, 0, {}}, {120, 0.45, 0.3, {}}},
    {Tipo_Frontal::LIC, 2, {10, 0.3, 0, {}}, {100, 0.22, 0.1, {}}},
    {Tipo_Frontal::FIC, 2, {15, 0.6, 0, {}}, {120, 0.035, 0, {}}},
    {Tipo_Frontal::FIC, 4, {50, 0.02, 0, {}}, {80, 0.05, 0, {}}},
    {Tipo_Frontal::X2IC, 4, {60, 0.23, 0.25, {}}, {80, 0.23, 0.06, {}}},
    {Tipo_Frontal::XIC, 4, {125, 0.1, 0.2, {}}, {180, 0.24, 0.1, {}}},
    {Tipo_Frontal::XIC, 5, {10, 2, 0.5, 100.0}, {17, 2, 0.1, 30.0}},
    {Tipo_Frontal::XIC, 6, {20, 0.15, 0.25, {}}, {45, 0.2, 0.11, {}}},
};

double Corta(double v, double bajo, double alto) { return std::min(std::max(v, bajo), alto); }

}  // namespace

const Rasgos_Frontal& Rasgos(Tipo_Frontal t) { return Tabla_Rasgos[static_cast<std::size_t>(t)]; }

std::optional<Configuracion_Frontal> Configuracion_Para(Tipo_Frontal t, int ejercicio) {
    for (const Fila_Configuracion& f : Tabla_Configuracion) {
        if (f.Tipo != t || f.Ejercicio != ejercicio) continue;
        Configuracion_Frontal c;
        if (f.Titulo) c.Titulo = f.Titulo;
        c.Tracking_Visible = f.Tracking;
        c.Precarga_Visible = f.Precarga;
        c.Check_Visible = f.Check;
        c.RL_Habilitado = f.RL;
        if (f.Compacta) c.Ancho = Ancho_Compacto;
        return c;
    }
    return std::nullopt;
}

bool Aplica_Preset(Tipo_Frontal t, int ejercicio, int set, Controlador& c) {
    if (t == Tipo_Frontal::WIC) {
        if (set == 1) {
            c.Banda_Proporcional = 200;
            c.Tiempo_Reajuste = 0.05;
            c.Tiempo_Avance = 0;
            c.Tiempo_On = 100;
        } else if (c.Tiempo_On >= 100) {
            c.Banda_Proporcional = 250;
            c.Tiempo_Reajuste = 0.22;
            c.Tiempo_Avance = 0;
            c.Tiempo_On = 100;
        } else {
            c.Banda_Proporcional = 550;
            c.Tiempo_Reajuste = 0.02;
            c.Tiempo_Avance = 0;
            c.Tiempo_On = 25;
            c.Tiempo_Ciclo = 40;
        }
        return true;
    }
    for (const Fila_Preset& f : Tabla_Presets) {
        if (f.Tipo != t || f.Ejercicio != ejercicio) continue;
        const Ajuste& a = set == 1 ? f.Set1 : f.Set2;
        c.Banda_Proporcional = a.BP;
        c.Tiempo_Reajuste = a.Ti;
        c.Tiempo_Avance = a.Td;
        if (a.Precarga) c.Precarga = *a.Precarga;
        return true;
    }
    // f_LIC and f_FIC rewrite their boxes even with no preset for this
    // exercise; f_XIC and f_x2ic leave everything alone.
    return t == Tipo_Frontal::LIC || t == Tipo_Frontal::FIC;
}

Frontal::Frontal(Tipo_Frontal tipo, Controlador& c, const Display_Controlador& p, const std::int16_t& ejercicio_activo,
                 Formato_Numero formato)
    : tipo_(tipo), c_(c), p_(p), ejercicio_(ejercicio_activo), formato_(std::move(formato)) {
    Titulo = std::string(Rasgos(tipo).Titulo_Diseno);
    Recuerda_Escrituras();
    Recuerda_Registro();
}

void Frontal::Recuerda_Escrituras() {
    visto_medida_ = p_.Caja_Medida.Escrituras;
    visto_consigna_ = p_.Caja_Consigna.Escrituras;
    visto_salida_ = p_.Caja_Salida.Escrituras;
}

void Frontal::Configura(const Configuracion_Frontal& cfg) {
    if (cfg.Titulo) Titulo = *cfg.Titulo;
    Tracking_Visible = cfg.Tracking_Visible;
    Precarga_Visible = cfg.Precarga_Visible;
    Check_Visible = cfg.Check_Visible;
    RL_Habilitado = cfg.RL_Habilitado;
    if (cfg.Ancho) Ancho = *cfg.Ancho;
}

void Frontal::Activa() {
    Rotulo_AM = c_.Automatico ? "A" : "M";
    Rotulo_RL = c_.Remoto ? "R" : "L";
    Rotulo_Tracking = c_.Tracking ? "Trk." : "Not.";
    Texto[Caja_Medida] = Texto_Fijo(c_.Medida, 1, formato_);
    Texto[Caja_Consigna] = Texto_Fijo(c_.Consigna, 1, formato_);
    Texto[Caja_Salida] = Texto_Fijo(c_.Salida, 1, formato_);
    Escribe_Ajustes();
    Opcion_Directa = c_.Accion;
    // The gauges the last controller step wrote, scaled by the range, so a
    // faceplate opened while the simulation is frozen is right at once;
    // before any step, the unscaled values until the first one.
    if (p_.Caja_Medida.Escrituras > 0) {
        Barra_Medida = p_.Barra_Medida;
        Barra_Consigna = p_.Barra_Consigna;
        Barra_Salida = p_.Barra_Salida;
    } else {
        Barra_Medida = Limita_Porcentaje(c_.Medida);
        Barra_Consigna = Limita_Porcentaje(c_.Consigna);
        Barra_Salida = Limita_Porcentaje(c_.Salida);
    }
    Recuerda_Escrituras();
    Recuerda_Registro();
}

void Frontal::Recuerda_Registro() {
    visto_ = {c_.Consigna,          c_.Salida,       c_.Banda_Proporcional, c_.Tiempo_Reajuste,
              c_.Tiempo_Avance,     c_.Precarga,     c_.Tiempo_Ciclo,       c_.Tiempo_On,
              c_.Automatico,        c_.Remoto,       c_.Tracking,           c_.Accion};
}

unsigned Frontal::Sigue_Registro(unsigned escribiendo) {
    unsigned hecho = 0;
    // Bit for bit, so a NaN never counts as news every time.
    const auto cambia = [](double& visto, double v) {
        if (std::memcmp(&visto, &v, sizeof v) == 0) return false;
        visto = v;
        return true;
    };
    const auto caja = [&](int k, double& visto, double v, auto texto) {
        if (escribiendo & Bit_Caja(k)) return;
        if (!cambia(visto, v)) return;
        Texto[static_cast<std::size_t>(k)] = texto(v);
        hecho |= Bit_Caja(k);
    };
    const auto fijo = [this](double v) { return Texto_Fijo(v, 1, formato_); };
    const auto general = [this](double v) { return Texto_General(v, formato_); };
    caja(Caja_Consigna, visto_.Consigna, c_.Consigna, fijo);
    caja(Caja_Salida, visto_.Salida, c_.Salida, fijo);
    caja(Caja_Banda, visto_.Banda, c_.Banda_Proporcional, general);
    caja(Caja_Reajuste, visto_.Reajuste, c_.Tiempo_Reajuste, general);
    caja(Caja_Avance, visto_.Avance, c_.Tiempo_Avance, general);
    caja(Caja_Precarga, visto_.Precarga, c_.Precarga, general);
    if (Rasgos(tipo_).Muestreo) {
        const double valores[2] = {c_.Tiempo_Ciclo, c_.Tiempo_On};
        double* vistos[2] = {&visto_.Ciclo, &visto_.On};
        for (int i = 0; i < 2; ++i) {
            if (escribiendo & Bit_Muestreo(i)) continue;
            if (!cambia(*vistos[i], valores[i])) continue;
            Texto_Muestreo[static_cast<std::size_t>(i)] = general(valores[i]);
            hecho |= Bit_Muestreo(i);
        }
    }
    if (hecho & (Bit_Caja(Caja_Consigna) | Bit_Caja(Caja_Salida))) {
        if (const double r = c_.Rango; r > 0 && std::isfinite(r))
            Barra_Consigna = Limita_Porcentaje(c_.Consigna * 100 / std::max(r, Rango_Minimo));
        Barra_Salida = Limita_Porcentaje(c_.Salida);
    }
    if (c_.Automatico != visto_.Automatico || c_.Remoto != visto_.Remoto || c_.Tracking != visto_.Tracking ||
        c_.Accion != visto_.Accion) {
        if (c_.Automatico != visto_.Automatico) Menos_Mas_Habilitados = !c_.Automatico;
        visto_.Automatico = c_.Automatico;
        visto_.Remoto = c_.Remoto;
        visto_.Tracking = c_.Tracking;
        visto_.Accion = c_.Accion;
        Rotulo_AM = c_.Automatico ? "A" : "M";
        Rotulo_RL = c_.Remoto ? "R" : "L";
        Rotulo_Tracking = c_.Tracking ? "Trk." : "Not.";
        Opcion_Directa = c_.Accion;
        hecho |= Bit_Modos;
    }
    return hecho;
}

void Frontal::Refresca() {
    auto caja = [this](const Caja_Display& k, std::uint64_t& visto, int destino) {
        if (k.Escrituras == visto) return;
        visto = k.Escrituras;
        Texto[static_cast<std::size_t>(destino)] =
            Texto_Fijo(k.Valor, k.Patron == Formato::Dos_Decimales ? 2 : 1, formato_);
    };
    const bool paso = p_.Caja_Medida.Escrituras != visto_medida_;
    // A box the step wrote shows the record's value: no change from elsewhere.
    if (p_.Caja_Consigna.Escrituras != visto_consigna_) visto_.Consigna = c_.Consigna;
    if (p_.Caja_Salida.Escrituras != visto_salida_) visto_.Salida = c_.Salida;
    caja(p_.Caja_Medida, visto_medida_, Caja_Medida);
    caja(p_.Caja_Consigna, visto_consigna_, Caja_Consigna);
    caja(p_.Caja_Salida, visto_salida_, Caja_Salida);
    if (paso) {
        Barra_Medida = p_.Barra_Medida;
        Barra_Consigna = p_.Barra_Consigna;
        Barra_Salida = p_.Barra_Salida;
    }
}

void Frontal::Pulsa_AM() {
    if (c_.Automatico) {
        c_.Automatico = false;
        Rotulo_AM = "M";
        Menos_Mas_Habilitados = true;
    } else {
        c_.Automatico = true;
        Rotulo_AM = "A";
        Menos_Mas_Habilitados = false;
    }
}

void Frontal::Pulsa_RL() {
    if (!RL_Habilitado) return;
    c_.Remoto = !c_.Remoto;
    Rotulo_RL = c_.Remoto ? "R" : "L";
}

void Frontal::Pulsa_Tracking() {
    if (!Tracking_Visible) return;
    if (c_.Tracking) {
        c_.Tracking = false;
        Rotulo_Tracking = "NoT.";
    } else {
        c_.Tracking = true;
        Rotulo_Tracking = "Trk.";
    }
}

void Frontal::Marca_Check(bool marcado) {
    Check = marcado;
    c_.Tracking_Consigna = marcado;
}

void Frontal::Elige_Accion(bool directa) {
    Opcion_Directa = directa;
    c_.Accion = directa;
}

void Frontal::Pulsa_Ajust() { Ancho = Ancho > 2500 ? Ancho_Compacto : Ancho_Extendido; }

void Frontal::Mueve_Salida(double paso) {
    if (!Menos_Mas_Habilitados || c_.Automatico) return;
    // A box that holds no number gives no base to move from.
    const auto v = Numero(Caja_Salida);
    if (!v) return;
    const double s = Limita_Porcentaje(*v + paso);
    Texto[Caja_Salida] = Texto_General(s, formato_);
    c_.Salida = s;
}

void Frontal::Pulsa_Menos() { Mueve_Salida(-1); }
void Frontal::Pulsa_Mas() { Mueve_Salida(+1); }

void Frontal::Escribe_Ajustes() {
    Texto[Caja_Banda] = Texto_General(c_.Banda_Proporcional, formato_);
    Texto[Caja_Reajuste] = Texto_General(c_.Tiempo_Reajuste, formato_);
    Texto[Caja_Avance] = Texto_General(c_.Tiempo_Avance, formato_);
    Texto[Caja_Precarga] = Texto_General(c_.Precarga, formato_);
    if (Rasgos(tipo_).Muestreo) {
        Texto_Muestreo[0] = Texto_General(c_.Tiempo_Ciclo, formato_);
        Texto_Muestreo[1] = Texto_General(c_.Tiempo_On, formato_);
    }
}

void Frontal::Pulsa_Set(int set) {
    if (set != 1 && set != 2) return;
    if (Aplica_Preset(tipo_, ejercicio_, set, c_)) Escribe_Ajustes();
}

Problema Frontal::Enter(int caja) {
    if (caja < 0 || caja >= Num_Cajas) return {};
    if (!Numero(Caja_Consigna) || !Numero(Caja_Salida))
        return {Mensaje_Sin_Numero(Id_Mensaje::Debe_Ser_Numerico, {Caja_Consigna, Caja_Salida})};
    switch (caja) {
        case Caja_Medida: return {};
        case Caja_Consigna: {
            if (*Numero(Caja_Consigna) > c_.Rango) Texto[Caja_Consigna] = Texto_General(c_.Rango, formato_);
            if (*Numero(Caja_Consigna) < 0) Texto[Caja_Consigna] = "0";
            c_.Consigna = *Numero(Caja_Consigna);
            return {};
        }
        case Caja_Salida:
            // The box keeps what was typed, even outside 0..100.
            if (!c_.Automatico) c_.Salida = Limita_Porcentaje(*Numero(Caja_Salida));
            return {};
        default: return Update_Bandas();
    }
}

std::string_view Frontal::Mensaje_Sin_Numero(Id_Mensaje mensaje, std::initializer_list<int> cajas) const {
    for (int caja : cajas)
        if (!Numero(caja))
            return talvek::Mensaje_Sin_Numero(mensaje, Texto[static_cast<std::size_t>(caja)], Separador_Decimal(formato_));
    return Texto_Fijo(mensaje);
}

std::string_view Frontal::Mensaje_Sin_Numero_Muestreo(Id_Mensaje mensaje) const {
    for (const std::string& t : Texto_Muestreo)
        if (!Lee_Numero(t, formato_)) return talvek::Mensaje_Sin_Numero(mensaje, t, Separador_Decimal(formato_));
    return Texto_Fijo(mensaje);
}

Problema Frontal::Update_Bandas() {
    const Rasgos_Frontal& r = Rasgos(tipo_);
    const auto avance = Numero(Caja_Avance);
    const auto reajuste = Numero(Caja_Reajuste);
    const auto banda = Numero(Caja_Banda);
    const auto precarga = Numero(Caja_Precarga);
    if (avance && reajuste && banda && precarga) {
        c_.Banda_Proporcional = Corta(*banda, Limites_Banda.Minimo, Limites_Banda.Maximo);
        c_.Tiempo_Reajuste = Corta(*reajuste, Limites_Reajuste.Minimo, Limites_Reajuste.Maximo);
        // A negative rate time would turn the derivative filter unstable, so
        // it is stored as 0 (no derivative); above 60 minutes as 60, so that
        // 60 x Td stays finite in the step.
        c_.Tiempo_Avance = Corta(*avance, Limites_Avance.Minimo, Limites_Avance.Maximo);
        if (!r.Precarga_Aparte) c_.Precarga = Corta(*precarga, 1, 100);
        if (r.Reescribe_Cortados) {
            Texto[Caja_Banda] = Texto_General(c_.Banda_Proporcional, formato_);
            Texto[Caja_Reajuste] = Texto_General(c_.Tiempo_Reajuste, formato_);
            Texto[Caja_Precarga] = Texto_General(c_.Precarga, formato_);
        }
    }
    c_.Accion = Opcion_Directa;
    if (r.Precarga_Aparte && precarga) c_.Precarga = Limita_Porcentaje(*precarga);
    if (!(avance && reajuste && banda && precarga))
        return {Mensaje_Sin_Numero(Id_Mensaje::Debe_Ser_Numerico, {Caja_Avance, Caja_Reajuste, Caja_Banda, Caja_Precarga})};
    return {};
}

Problema Frontal::Enter_Muestreo(int caja) {
    if (!Rasgos(tipo_).Muestreo || caja < 0 || caja > 1) return {};
    const auto ciclo = Lee_Numero(Texto_Muestreo[0], formato_);
    const auto on = Lee_Numero(Texto_Muestreo[1], formato_);
    if (!ciclo || !on) return {Mensaje_Sin_Numero_Muestreo(Id_Mensaje::Valor_No_Numerico)};
    c_.Tiempo_Ciclo = *ciclo;
    c_.Tiempo_On = *on;
    return {};
}

Controlador& Controlador_De(Estado_Programa& e, Tipo_Frontal t) {
    switch (t) {
        case Tipo_Frontal::LIC: return e.LIC1001;
        case Tipo_Frontal::FIC: return e.FIC1001;
        case Tipo_Frontal::XIC: return e.TIC2001;
        case Tipo_Frontal::X2IC: return e.TIC1001;
        case Tipo_Frontal::WIC: return e.WIC1001;
    }
    return e.LIC1001;
}

Display_Controlador& Display_De(Estado_Programa& e, Tipo_Frontal t) {
    switch (t) {
        case Tipo_Frontal::LIC: return e.Display_LIC1001;
        case Tipo_Frontal::FIC: return e.Display_FIC1001;
        case Tipo_Frontal::XIC: return e.Display_TIC2001;
        case Tipo_Frontal::X2IC: return e.Display_TIC1001;
        case Tipo_Frontal::WIC: return e.Display_WIC1001;
    }
    return e.Display_LIC1001;
}

}  // namespace talvek
