// SPDX-License-Identifier: GPL-3.0-or-later
// The few services the model needs from outside: random numbers, the clock
// and message boxes. Small interfaces, so tests can drive them.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace talvek {

// Uniform numbers in [0, 1).
class Fuente_Aleatoria {
public:
    virtual ~Fuente_Aleatoria() = default;
    virtual double Uniforme() = 0;
    // The source's whole state as text, so a saved situation can carry it
    // on; a source without one gives "" and takes only "".
    virtual std::string Estado_Texto() const { return {}; }
    // Puts back a state Estado_Texto gave; false (state unchanged) for a
    // text that is not one.
    virtual bool Pon_Estado_Texto(std::string_view texto) { return texto.empty(); }
};

// The seed of the program's generator, which a recorded session keeps.
inline constexpr std::uint64_t Semilla_Generador = 5489u;

// The program's generator: 64-bit Mersenne twister with a fixed seed, never
// reseeded, so the noise sequence is the same after every start. The top
// 53 bits make the double, so 1.0 can never come out.
class Generador_Uniforme final : public Fuente_Aleatoria {
public:
    double Uniforme() override { return static_cast<double>(motor_() >> 11) * 0x1p-53; }
    // The engine's standard text form: its 312 words and position.
    std::string Estado_Texto() const override;
    bool Pon_Estado_Texto(std::string_view texto) override;

private:
    std::mt19937_64 motor_{Semilla_Generador};
};

// Local date and time, broken down.
struct Fecha_Hora {
    int Anio = 2000, Mes = 1, Dia = 1;
    int Hora = 0, Minuto = 0, Segundo = 0;
};

// "hh:mm:ss".
std::string Texto_Hora(const Fecha_Hora& f);

class Reloj {
public:
    virtual ~Reloj() = default;
    virtual Fecha_Hora Ahora() = 0;
};

// The local time of the machine. The broken-down time is worked out once
// per wall-clock second: the scan asks for it several times a second.
class Reloj_Sistema final : public Reloj {
public:
    Fecha_Hora Ahora() override;

private:
    std::int64_t segundo_ = -1;
    Fecha_Hora hora_;
};

// Something that went wrong, as the logic hands it to a screen: the text of
// the message box (OK only) and its title when that is not the program's
// name. Empty when nothing went wrong.
struct Problema {
    constexpr Problema() = default;
    constexpr Problema(std::string_view texto, std::string_view titulo = {}) : Texto(texto), Titulo(titulo) {}
    std::string_view Texto;
    std::string_view Titulo;
    explicit operator bool() const { return !Texto.empty(); }
};

// Message boxes titled with the program's name.
class Mensajes {
public:
    virtual ~Mensajes() = default;
    virtual void Aviso(std::string_view texto) = 0;                      // OK
    // OK, under a title of its own instead of the program's name.
    virtual void Aviso_Titulado(std::string_view /*titulo*/, std::string_view texto) { Aviso(texto); }
    virtual bool Pregunta_Si_No(std::string_view texto) = 0;             // true on Yes
    virtual bool Pregunta_Aceptar_Cancelar(std::string_view texto) = 0;  // true on OK
    // A problem the logic returned; nothing when there is none.
    void Informa(const Problema& p) {
        if (!p) return;
        if (p.Titulo.empty()) Aviso(p.Texto);
        else Aviso_Titulado(p.Titulo, p.Texto);
    }
};

}  // namespace talvek
