// SPDX-License-Identifier: GPL-3.0-or-later
// The one writer and the one reader of files, and the situation's save
// through them.
#include "model/archivo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "../ayudas.h"
#include "model/catalogo.h"
#include "model/ciclo.h"
#include "model/situacion.h"

namespace talvek {
namespace {

// A temporary directory made with mkdtemp, removed with all its contents when the object goes.
class Carpeta {
public:
    Carpeta() {
        std::string p = (std::filesystem::temp_directory_path() / "talvek-archivo-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why the path is built in a writable
        // std::string first.
        if (!mkdtemp(p.data())) throw std::runtime_error("mkdtemp failed");
        ruta_ = p;
    }
    ~Carpeta() {
        std::error_code ec;
        // Write permission is restored first so that a test that left the directory read-only does
        // not stop its removal; errors are swallowed because a destructor must not throw.
        std::filesystem::permissions(ruta_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(ruta_, ec);
    }
    // With an empty name this gives the directory itself, with a trailing separator; the tests use
    // that form.
    std::string operator/(const std::string& n) const { return (ruta_ / n).string(); }
    // Counts the directory's direct entries; the tests use it to show that no temporary file is
    // left behind.
    std::size_t Cuantos() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(ruta_), {}));
    }

private:
    std::filesystem::path ruta_;
};

// Reads the file as raw bytes; a file that cannot be opened gives an empty string.
std::string Contenido(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Each refusal must leave the output string untouched. The long line is 30 x's plus a two-byte ñ,
// 32 bytes against a limit of 20, and the message quotes it whole with its line number. An
// accepted file comes back byte for byte, CRLF included.
TEST(Lee_Archivo_Seguro, RefusesWhatIsNotARegularFileOrIsTooLargeWithAShortMessage) {
    Carpeta c;
    ASSERT_EQ(::mkfifo((c / "fifo").c_str(), 0600), 0);
    std::ofstream(c / "bueno.txt") << "uno\r\ndos\n";
    std::ofstream(c / "grande.txt") << std::string(101, 'a');
    std::ofstream(c / "linea.txt") << "corta\n" << std::string(30, 'x') << "ñ\n";
    // At most 100 bytes per file and 20 bytes per line; the message id supplies the kind of file
    // named in the size message.
    const Limites_Lectura l{100, 20, Id_Mensaje::Clase_Tarea};
    struct Caso {
        std::string ruta, mensaje;
    };
    const Caso casos[] = {
        {c / "fifo", c / "fifo: no es un archivo normal, sino una tubería (FIFO)"},
        {"/dev/zero", "/dev/zero: no es un archivo normal, sino un dispositivo"},
        {c / "", c / "" + ": no es un archivo normal, sino un directorio"},
        {c / "no-hay", c / "no-hay: no se puede abrir (no existe)"},
        {c / "grande.txt", c / "grande.txt: demasiado grande para un archivo de tarea (más de 100 bytes)"},
        {c / "linea.txt",
         c / "linea.txt:2: línea demasiado larga (más de 20 bytes): 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxñ'"},
    };
    for (const auto& k : casos) {
        std::string texto = "sin tocar";
        const auto e = Lee_Archivo_Seguro(k.ruta, l, texto);
        ASSERT_TRUE(e) << k.ruta;
        EXPECT_EQ(Texto(*e), k.mensaje);
        EXPECT_EQ(texto, "sin tocar");
    }
    std::string texto;
    EXPECT_FALSE(Lee_Archivo_Seguro(c / "bueno.txt", l, texto));
    EXPECT_EQ(texto, "uno\r\ndos\n");
}

// With a length of 2, "añb" cannot keep the ñ, whose UTF-8 form is two bytes, so it is cut after
// 'a'. Newline and escape each become '?'. A 5 MiB input comes out at 43 bytes with the default
// length.
TEST(Extracto, CutsAtAWholeCharacterAndHidesControlCharacters) {
    EXPECT_EQ(Extracto("corto"), "corto");
    EXPECT_EQ(Extracto("añb", 2), "a...");  // never half of the 'ñ'
    EXPECT_EQ(Extracto("a\nb\x1b", 10), "a?b?");
    EXPECT_EQ(Extracto(std::string(5 << 20, 'x')).size(), 43u);
}

// An Archivo_Atomico destroyed without being confirmed leaves the destination as it was and
// removes its temporary file, so the directory still holds one entry.
TEST(Archivo_Atomico, AFailedWriteLeavesTheDestinationAndNoTemporaryFile) {
    Carpeta c;
    std::ofstream(c / "d.txt") << "antes";
    {
        Archivo_Atomico a(c / "d.txt");
        a.Escribe("a medias");
        EXPECT_EQ(Contenido(c / "d.txt"), "antes");
    }  // never confirmed
    EXPECT_EQ(Contenido(c / "d.txt"), "antes");
    EXPECT_EQ(c.Cuantos(), 1u);
    EXPECT_EQ(Escribe_Archivo_Atomico(c / "d.txt", "después"), std::nullopt);
    EXPECT_EQ(Contenido(c / "d.txt"), "después");
    EXPECT_EQ(c.Cuantos(), 1u);
    // A read-only directory: a message naming the file, nothing changed.
    std::filesystem::permissions(c / "", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root ignores directory permissions, so the refusal can only be checked for an ordinary user.
    if (::geteuid() != 0) {
        const auto e = Escribe_Archivo_Atomico(c / "d.txt", "otra vez");
        ASSERT_TRUE(e);
        EXPECT_EQ(*e, c / "d.txt" + ": no se puede escribir (no hay permiso)");
        EXPECT_EQ(Contenido(c / "d.txt"), "después");
    }
    std::filesystem::permissions(c / "", std::filesystem::perms::owner_all);
}

// The link sits where the save puts its temporary file; the save must replace the link rather than
// write through it into notas.txt.
TEST(Guarda_Situacion_Archivo, NeverWritesWhatItCouldNotLoadNorFollowsALink) {
    Carpeta c;
    prueba::Programa p;
    const auto nivel = Crea_Ejercicio(1, p.estado);
    prueba::Consumidor_Registro muestras;
    Abre_Ejercicio(p.estado, *nivel, muestras);
    for (int k = 0; k < 20; ++k) Ejecuta_Ciclo(*nivel, muestras);
    const Situacion s = Toma_Situacion(p.estado, *nivel, {20, 4, 0});
    std::ofstream(c / "notas.txt") << "mis notas";
    std::filesystem::create_symlink(c / "notas.txt", c / "sit.json.tmp");
    ASSERT_EQ(Guarda_Situacion_Archivo(c / "sit.json", s), std::nullopt);
    EXPECT_EQ(Contenido(c / "notas.txt"), "mis notas");
    ASSERT_TRUE(std::holds_alternative<Situacion>(Lee_Situacion_Archivo(c / "sit.json")));
    // A value no input gives (and one JSON cannot hold) is refused, the
    // earlier file kept whole; no null is ever written.
    const std::string antes = Contenido(c / "sit.json");
    // Infinity, NaN and 1e300 must each be refused, with the file on disk left byte for byte as
    // before.
    for (double mal : {std::numeric_limits<double>::infinity(), std::nan(""), 1e300}) {
        Situacion m = s;
        m.Nivel.Apertura_Bypass = mal;
        const auto e = Guarda_Situacion_Archivo(c / "sit.json", m);
        ASSERT_TRUE(e) << mal;
        EXPECT_NE(e->find("no se guarda una situación que no se podría cargar"), std::string::npos) << *e;
        EXPECT_EQ(Contenido(c / "sit.json"), antes);
    }
    // The link survives the save beside the two regular files.
    EXPECT_EQ(c.Cuantos(), 3u);  // notes, the link, the situation
}

}  // namespace
}  // namespace talvek
