#include "runner/simulador.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "model/catalogo.h"
#include "model/ciclo.h"
#include "model/numero.h"
#include "runner/analisis.h"
#include "store/historia.h"

namespace talvek {
namespace {

constexpr std::int64_t Tope = std::int64_t{1} << 62;

// Numbers on the command line and in a scenario are read as a box on a
// screen reads them, with '.' as the decimal separator.
std::optional<double> Numero(std::string_view t) { return Lee_Numero(t, Formato_Numero{}); }

// The longest run: ten years of 365 days.
constexpr std::int64_t Segundos_Maximos = std::int64_t{10} * 365 * 86400;

std::int64_t Recorta(double v) {
    if (v >= static_cast<double>(Tope)) return Tope;
    if (v <= -static_cast<double>(Tope)) return -Tope;
    return static_cast<std::int64_t>(v);
}

// A scenario action: at the start of scan `Ciclo`, write `Valor` to the name.
struct Accion {
    std::int64_t Ciclo = 1;
    const Entrada_Nombre* Destino = nullptr;
    double Valor = 0;
};

struct Opciones {
    int Ejercicio = 0;
    std::string Texto_Segundos = "60";
    std::optional<std::string> Escenario;
    std::vector<std::string> Sondas;
    bool Lista = false;
    std::optional<std::string> Archivo_Historia;
    bool Nueva_Historia = false;
    std::vector<Pedido_Analisis> Analisis;  // --report, --step-test, --autotune
};

// Writes the CSV: one row each time the scan hands its values to the
// history; with a history file, also records into it as the desktop program
// does, with the screen's capture counter and the shared capture period.
class Consumidor_Csv final : public Consumidor_Muestras {
public:
    // The question "Quiere iniciar una nueva historia ?" is answered by
    // `nueva_historia` (--new-history).
    Consumidor_Csv(std::ostream& out, std::vector<const Entrada_Nombre*> sondas, Historia* historia,
                   const std::int16_t& periodo, bool nueva_historia)
        : out_(out), sondas_(std::move(sondas)), historia_(historia), periodo_(periodo), nueva_(nueva_historia) {}

    void Registro_Tendencia(const std::array<std::int16_t, 4>&, bool) override {}
    void Registro(const std::array<std::int16_t, 4>&, bool) override {}
    void Anotar_Historia(const std::array<double, 4>& v) override {
        ++segundo_;
        fila_ = std::to_string(segundo_);
        for (double x : v) Agrega(x);
        for (const auto* s : sondas_) Agrega(s->Lee());
        fila_ += '\n';
        out_.write(fila_.data(), static_cast<std::streamsize>(fila_.size()));
        if (historia_) historia_->Anotar_Historia(Contador_Captura, periodo_, v);
    }
    void Abrir_Historia() override {
        if (historia_ && historia_->Abrir_Historia() && nueva_) historia_->Nueva_Historia();
    }

    std::int32_t Contador_Captura = 0;

private:
    void Agrega(double x) {
        fila_ += ',';
        fila_ += Texto_Maquina(x);
    }

    std::ostream& out_;
    std::vector<const Entrada_Nombre*> sondas_;
    Historia* historia_;
    const std::int16_t& periodo_;
    bool nueva_;
    std::int64_t segundo_ = 0;
    std::string fila_;
};

// Error reporting: one line on `err`, then exit status 2.
struct Error_Uso {
    std::string Texto;
};

Opciones Lee_Opciones(const std::vector<std::string>& args) {
    Opciones o;
    bool con_ejercicio = false;
    auto valor = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= args.size()) throw Error_Uso{"option " + args[i] + " needs a value"};
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--exercise") {
            const std::string& v = valor(i);
            const auto n = Numero(v);
            if (!n || *n != std::floor(*n) || *n < 1 || *n > 6) throw Error_Uso{"unknown exercise '" + v + "'"};
            o.Ejercicio = static_cast<int>(*n);
            con_ejercicio = true;
        } else if (a == "--seconds") {
            const std::string& v = valor(i);
            const auto q = Quintos(v, false);
            const auto c = Forma_C(v, Formato_Numero{});
            if (!q || *q < 0 || c->starts_with('-')) throw Error_Uso{"bad number of seconds '" + v + "'"};
            if (*q > 5 * Segundos_Maximos) {
                throw Error_Uso{"too many seconds '" + v + "' (at most " + std::to_string(Segundos_Maximos) + ")"};
            }
            o.Texto_Segundos = v;
        } else if (a == "--scenario") {
            o.Escenario = valor(i);
        } else if (a == "--probe") {
            o.Sondas.push_back(valor(i));
        } else if (a == "--list") {
            o.Lista = true;
        } else if (a == "--history") {
            o.Archivo_Historia = valor(i);
        } else if (a == "--new-history") {
            o.Nueva_Historia = true;
        } else if (a == "--report" || a == "--step-test" || a == "--autotune") {
            Pedido_Analisis p;
            p.Clase = a == "--report" ? Pedido_Analisis::Tipo::Informe
                      : a == "--step-test" ? Pedido_Analisis::Tipo::Prueba_Escalon
                                           : Pedido_Analisis::Tipo::Autosintonia;
            p.Tag = valor(i);
            if (p.Clase != Pedido_Analisis::Tipo::Informe) {
                const std::string& v = valor(i);
                const auto n = Numero(v);
                if (!n || *n == 0 || std::fabs(*n) > Tope_Nombre) throw Error_Uso{"bad step size '" + v + "' for " + a};
                p.Tamano = *n;
            }
            p.Archivo = valor(i);
            o.Analisis.push_back(p);
        } else {
            throw Error_Uso{"unknown option '" + a + "'"};
        }
    }
    if (!con_ejercicio) throw Error_Uso{"missing --exercise N (1..6)"};
    if (o.Nueva_Historia && !o.Archivo_Historia) throw Error_Uso{"--new-history needs --history FILE"};
    return o;
}

std::vector<Accion> Lee_Escenario(const std::string& archivo, const Tabla_Nombres& tabla) {
    std::ifstream f(archivo, std::ios::binary);
    if (!f) throw Error_Uso{archivo + ": cannot read the scenario file"};
    std::vector<Accion> acciones;
    std::string linea;
    int numero = 0;
    while (std::getline(f, linea)) {
        ++numero;
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        std::istringstream palabras(linea);
        std::vector<std::string> w;
        for (std::string p; palabras >> p;) w.push_back(p);
        if (w.empty() || w[0].starts_with('#')) continue;
        const std::string donde = archivo + ":" + std::to_string(numero) + ": ";
        const auto ciclo = Quintos(w[0], true);
        if (!ciclo) throw Error_Uso{donde + "time '" + w[0] + "' is not a number"};
        if (w.size() < 2) throw Error_Uso{donde + "missing name after '" + w[0] + "'"};
        const Entrada_Nombre* e = tabla.Busca(w[1]);
        if (!e) throw Error_Uso{donde + "unknown name '" + w[1] + "'"};
        Accion a{std::max<std::int64_t>(*ciclo + 1, 1), e, 0};
        if (e->Tipo != Tipo_Nombre::Boton) {
            if (w.size() < 3) throw Error_Uso{donde + "missing value for '" + w[1] + "'"};
            const auto v = Numero(w[2]);
            if (!v) throw Error_Uso{donde + "value '" + w[2] + "' is not a number"};
            if (e->Tipo == Tipo_Nombre::Booleano && *v != 0 && *v != 1) {
                throw Error_Uso{donde + "value '" + w[2] + "' is not 0 or 1"};
            }
            a.Valor = *v;
        }
        const std::size_t usadas = e->Tipo == Tipo_Nombre::Boton ? std::min<std::size_t>(w.size(), 3) : 3;
        if (w.size() > usadas) throw Error_Uso{donde + "unexpected word '" + w[usadas] + "'"};
        acciones.push_back(a);
    }
    if (f.bad()) throw Error_Uso{archivo + ": cannot read the scenario file"};
    std::stable_sort(acciones.begin(), acciones.end(),
                     [](const Accion& x, const Accion& y) { return x.Ciclo < y.Ciclo; });
    return acciones;
}

void Aplica(const Accion& a) {
    const Entrada_Nombre& e = *a.Destino;
    if (e.Tipo == Tipo_Nombre::Boton && e.Habilitado && !e.Habilitado()) return;
    e.Escribe(a.Valor);
}

}  // namespace

std::optional<std::int64_t> Quintos(std::string_view entrada, bool techo) {
    const auto forma = Forma_C(entrada, Formato_Numero{});
    if (!forma) return std::nullopt;
    const auto v = Numero(*forma);
    std::string_view texto = *forma;
    if (texto.find('e') != std::string_view::npos) {
        return Recorta(techo ? std::ceil(5 * *v) : std::floor(5 * *v));
    }
    // Plain decimal: [-]digits[.digits]. 5 x = 5 I + 5 F, and with
    // F = 0.d1 d2 d3 ...: 5 F = d1 / 2 + 0.d2 d3 ... / 2, so floor(5 F) is
    // d1 / 2 (whole division) and 5 F is whole only when d1 is even and no
    // other digit follows.
    const bool negativo = texto.starts_with('-');
    if (negativo) texto.remove_prefix(1);
    const std::size_t punto = texto.find('.');
    const std::string_view entera = texto.substr(0, punto);
    const std::string_view fraccion = punto == std::string_view::npos ? std::string_view{} : texto.substr(punto + 1);
    std::int64_t I = 0;
    for (char c : entera) {
        I = I * 10 + (c - '0');
        if (I >= Tope / 10) return negativo ? -Tope : Tope;
    }
    const int d1 = fraccion.empty() ? 0 : fraccion[0] - '0';
    const bool resto = fraccion.size() > 1 && fraccion.substr(1).find_first_not_of('0') != std::string_view::npos;
    const bool exacto = d1 % 2 == 0 && !resto;
    const std::int64_t abajo = 5 * I + d1 / 2;  // floor(5 |x|)
    if (!negativo) return (techo && !exacto) ? abajo + 1 : abajo;
    // floor(-y) = -ceil(y), ceil(-y) = -floor(y)
    return (!techo && !exacto) ? -(abajo + 1) : -abajo;
}

std::string Texto_Maquina(double v) {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
    return std::string(buf, r.ptr);
}

int Ejecuta_Simulador(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Generador_Uniforme azar;
    Reloj_Sistema reloj;
    Estado_Programa estado(azar, reloj);
    try {
        const Opciones o = Lee_Opciones(args);
        const auto ejercicio = Crea_Ejercicio(o.Ejercicio, estado);
        if (!ejercicio) throw Error_Uso{"exercise " + std::to_string(o.Ejercicio) + " does not exist (1 to 6)"};
        Tabla_Nombres tabla;
        ejercicio->Nombres(tabla);

        std::vector<const Entrada_Nombre*> sondas;
        for (const auto& n : o.Sondas) {
            const Entrada_Nombre* e = tabla.Busca(n);
            if (!e) throw Error_Uso{"unknown name '" + n + "' for --probe"};
            if (e->Tipo == Tipo_Nombre::Boton) throw Error_Uso{"'" + n + "' is a button and has no value to probe"};
            sondas.push_back(e);
        }
        const std::vector<Accion> acciones = o.Escenario ? Lee_Escenario(*o.Escenario, tabla) : std::vector<Accion>{};
        const std::int64_t ciclos = *Quintos(o.Texto_Segundos, false);

        // The analysis: each controller must exist, each file must open,
        // before anything is simulated.
        std::vector<std::ofstream> archivos;
        std::vector<std::optional<Informe_Lazo>> informes;
        for (const Pedido_Analisis& p : o.Analisis) {
            const auto lazo = Lazo::Busca(tabla, p.Tag);
            if (!lazo) throw Error_Uso{"unknown controller '" + p.Tag + "'"};
            archivos.emplace_back(p.Archivo, std::ios::binary | std::ios::trunc);
            if (!archivos.back()) throw Error_Uso{p.Archivo + ": cannot write the analysis file"};
            informes.emplace_back();
            if (p.Clase == Pedido_Analisis::Tipo::Informe) informes.back().emplace(*lazo);
        }

        // --list only reads the names: it never opens, let alone empties, a
        // history.
        std::optional<Historia> historia;
        if (o.Archivo_Historia && !o.Lista) historia.emplace(*o.Archivo_Historia, estado.Hora);
        Consumidor_Csv csv(out, sondas, historia ? &*historia : nullptr, estado.Periodo_Captura, o.Nueva_Historia);
        Abre_Ejercicio(estado, *ejercicio, csv);

        if (o.Lista) {
            for (const auto& e : tabla.Todas()) {
                out << e.Nombre << ' ' << (e.Tipo == Tipo_Nombre::Boton ? std::string("button") : Texto_Maquina(e.Lee()))
                    << '\n';
            }
            return 0;
        }

        std::string cabecera = "t";
        const auto plumas = ejercicio->Nombres_Plumas();
        for (std::size_t k = 0; k < 4; ++k) {
            cabecera += ',';
            cabecera += (k == 3 && plumas[k].empty()) ? std::string_view("pen4") : plumas[k];
        }
        for (const auto& n : o.Sondas) cabecera += "," + n;
        out << cabecera << '\n';

        std::size_t siguiente = 0;
        for (std::int64_t k = 1; k <= ciclos; ++k) {
            while (siguiente < acciones.size() && acciones[siguiente].Ciclo == k) Aplica(acciones[siguiente++]);
            Ejecuta_Ciclo(*ejercicio, csv);
            for (auto& inf : informes) {
                if (inf) inf->Ciclo();
            }
        }
        if (historia) historia->Cerrar_Historia();
        out.flush();
        const Fabrica_Copias fabrica = [&o, ciclos]() -> std::unique_ptr<Copia_Simulacion> {
            // The run replayed on a copy of its own (see analysis/copia.h).
            auto c = std::make_unique<Copia_Simulacion>();
            c->Modelo = Crea_Ejercicio(o.Ejercicio, c->Estado);
            c->Modelo->Nombres(c->Nombres);
            std::vector<Accion> acc;
            try {
                if (o.Escenario) acc = Lee_Escenario(*o.Escenario, c->Nombres);
            } catch (const Error_Uso&) {
                return nullptr;
            }
            Abre_Ejercicio(c->Estado, *c->Modelo, c->Muestras);
            std::size_t sig = 0;
            for (std::int64_t k = 1; k <= ciclos; ++k) {
                while (sig < acc.size() && acc[sig].Ciclo == k) Aplica(acc[sig++]);
                c->Ciclo();
            }
            return c;
        };
        for (std::size_t i = 0; i < o.Analisis.size(); ++i) {
            const Pedido_Analisis& p = o.Analisis[i];
            archivos[i] << (informes[i] ? informes[i]->Json(p.Tag, o.Ejercicio)
                            : p.Clase == Pedido_Analisis::Tipo::Prueba_Escalon ? Json_Prueba(p, fabrica, o.Ejercicio)
                                                                           : Json_Autosintonia(p, fabrica, o.Ejercicio));
            archivos[i].close();
            if (!archivos[i]) {
                err << "talvek-sim: " << p.Archivo << ": cannot write the analysis file\n";
                return 1;
            }
        }
        return 0;
    } catch (const Error_Uso& e) {
        err << "talvek-sim: " << e.Texto << '\n';
        return 2;
    } catch (const Fallo_Base_Datos& e) {
        err << "talvek-sim: " << e.what() << '\n';
        out.flush();
        return 1;
    }
}

}  // namespace talvek
