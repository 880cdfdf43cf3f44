// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/clase.h"

#include <istream>
#include <limits>
#include <ostream>

#include "store/almacen.h"
#include "store/esquema.h"
#include "store/esquema_pg.h"
#include "store/historia.h"
#include "store/esquema_clase.h"
#include "store/ordenes_clase.h"
#include "store/pg.h"
#include "model/sesion.h"

namespace talvek {

namespace {

// Exit status 2 marks a bad command line, and 1 a failure while running.
int Uso(std::ostream& err, std::string_view problema) {
    err << "talvek-clase: " << problema << "\n" << Uso_Clase << "\nPruebe 'talvek-clase --help'.\n";
    return 2;
}

}  // namespace

int Ejecuta_Clase(const std::vector<std::string>& args, std::istream& entrada, std::ostream& out, std::ostream& err,
                  bool terminal, const Formatos_Clase* formatos) {
    // Every argument is checked before any connection is made, so a bad command line never reaches
    // the server.
    if (args.size() < 2) return Uso(err, "faltan la URL del servidor y la orden");
    const Lectura_Uri l = Lee_Uri_Almacen(args[0]);
    if (!l.Uri) return Uso(err, pg::Nombre_Seguro(args[0]) + ": " + l.Error);
    if (l.Uri->Esquema != Esquema_Postgresql) {
        return Uso(err, pg::Nombre_Seguro(args[0]) + ": no es un servidor PostgreSQL (postgresql://SERVIDOR/BASE)");
    }
    const std::string& orden = args[1];
    bool instructor = false;
    std::string nombre;
    if (orden == "iniciar") {
        if (args.size() != 2) return Uso(err, "iniciar no lleva más argumentos");
    } else if (orden == "alta") {
        // `--instructor` may stand anywhere. There is one name, not starting with "-", and any
        // other argument is an error.
        for (std::size_t i = 2; i < args.size(); ++i) {
            if (args[i] == "--instructor") instructor = true;
            else if (nombre.empty() && !args[i].starts_with("-")) nombre = args[i];
            else return Uso(err, "argumento de más para alta: '" + args[i] + "'");
        }
        if (nombre.empty()) return Uso(err, "alta necesita el NOMBRE del rol");
        if (const std::string p = pg::Problema_Nombre_Rol(nombre); !p.empty()) {
            return Uso(err, "'" + nombre + "': " + p);
        }
    } else if (orden == "alumnos" || orden == "resultados") {
        if (args.size() != 2) return Uso(err, orden + " no lleva más argumentos");
    } else if (orden == "exporta") {
        if (args.size() != 3) return Uso(err, "exporta necesita el NOMBRE del alumno, y nada más");
        nombre = args[2];
        if (const std::string p = pg::Problema_Nombre_Rol(nombre); !p.empty()) {
            return Uso(err, "'" + nombre + "': " + p);
        }
    } else if (orden == "orden") {
        if (args.size() < 4) return Uso(err, "orden necesita NOMBRE (o todos) y la LINEA");
        nombre = args[2];
        if (nombre != "todos") {
            if (const std::string p = pg::Problema_Nombre_Rol(nombre); !p.empty()) {
                return Uso(err, "'" + nombre + "': " + p);
            }
        }
    } else {
        return Uso(err, "orden desconocida '" + orden + "'");
    }

    try {
        // One connection serves the whole command. A Fallo_Base_Datos from it or any later step
        // ends in the catch with status 1.
        pg::Conexion c(l.Uri->Ruta);
        if (orden == "iniciar") {
            // Migra returns the version found before. When it equals Version_Esquema, nothing
            // changed. Migra_Clase runs either way.
            const std::int64_t antes = pg::Migra(c);
            if (antes == Version_Esquema) out << "La base de la clase ya estaba en la versión " << antes << ".\n";
            else out << "La base de la clase está en la versión " << Version_Esquema << " (era la " << antes << ").\n";
            pg::Migra_Clase(c);
            return 0;
        }
        if (orden == "alumnos") {
            out << Json_Vivos(Lee_Vivos(c)) << "\n";
            return 0;
        }
        if (orden == "orden") {
            std::string linea = args[3];
            for (std::size_t i = 4; i < args.size(); ++i) linea += " " + args[i];
            // An empty list means no order row was written, which is reported with status 1.
            const auto ids = Da_Orden(c, nombre, linea);
            if (ids.empty()) {
                err << "talvek-clase: ningún alumno de la clase ha entrado todavía: la orden no se ha dado\n";
                return 1;
            }
            out << (ids.size() == 1 ? "Orden dada (" : "Órdenes dadas (") << ids.size() << ").\n";
            return 0;
        }
        if (orden == "exporta" || orden == "resultados") {
            if (!formatos) {
                err << "talvek-clase: este programa no sabe escribir CSV\n";
                return 1;
            }
            if (orden == "resultados") {
                formatos->Resultados(Todos_Resultados(c), out);
                return 0;
            }
            // The pens of the exercise of the newest row; the rows walked
            // again as they are written.
            int ejercicio = 0;
            {
                // The exercise comes from the trainee's row with the largest id. With no rows, it
                // stays 0.
                const pg::Resultado r = c.Ejecuta(
                    "SELECT ejercicio FROM datos WHERE alumno = $1 ORDER BY id DESC LIMIT 1", {nombre});
                if (r.Filas() == 1) ejercicio = static_cast<int>(r.Entero(0, 0));
            }
            std::array<std::string, 4> plumas;
            // When Sesion::Crea gives nothing, the four pen names stay empty.
            if (const auto s = Sesion::Crea(ejercicio)) {
                const auto n = s->Modelo().Nombres_Plumas();
                for (std::size_t k = 0; k < 4; ++k) plumas[k] = std::string(n[k]);
            }
            // A page at a time, so memory stays the same whatever the history's size.
            pg::Resultado pagina;
            int i = 0;
            // Paging is keyed on id, from below any id, so each query resumes after the last row
            // handed out whatever rows were added meanwhile.
            std::int64_t ultima = std::numeric_limits<std::int64_t>::min();
            bool fin = false;
            formatos->Historia(plumas, [&](Fila_Historia& f) {
                // At the end of a page, a short page means nothing is left. A full last page costs
                // one more query, which returns no rows and stops at 883.
                if (i >= pagina.Filas()) {
                    if (fin) return false;
                    pagina = c.Ejecuta(
                        "SELECT id, fecha, valor1, valor2, valor3, valor4 FROM datos WHERE alumno = $1 AND id > $2 "
                        "ORDER BY id LIMIT 1024",
                        {nombre, ultima});
                    i = 0;
                    fin = pagina.Filas() < 1024;
                    if (pagina.Filas() == 0) return false;
                }
                ultima = pagina.Entero(i, 0);
                f.Fecha = Lee_Fecha(pagina.Texto(i, 1));
                for (int k = 0; k < 4; ++k) f.Valor[static_cast<std::size_t>(k)] = pagina.Real(i, 2 + k);
                ++i;
                return true;
            }, out);
            return 0;
        }
        // The prompt goes to err and only on a terminal, so out carries just the result.
        if (terminal) err << "Contraseña de " << nombre << ": " << std::flush;
        std::string clave;
        const bool leida = static_cast<bool>(std::getline(entrada, clave));
        if (terminal) err << "\n";
        // Drops the CR of a CRLF line ending. An empty line still counts as read and is passed on
        // empty.
        if (!clave.empty() && clave.back() == '\r') clave.pop_back();
        if (!leida) {
            err << "talvek-clase: falta la contraseña de " << nombre << " en la entrada estándar\n";
            return 1;
        }
        // Only alta reaches this point; every other order has returned above.
        pg::Alta(c, nombre, clave, instructor ? pg::Clase_Rol::Instructor : pg::Clase_Rol::Alumno);
        out << (instructor ? "Instructor " : "Alumno ") << nombre << " dado de alta.\n";
        return 0;
    } catch (const Fallo_Base_Datos& e) {
        err << "talvek-clase: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace talvek
