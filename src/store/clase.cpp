// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/clase.h"

#include <istream>
#include <ostream>

#include "store/almacen.h"
#include "store/esquema.h"
#include "store/esquema_pg.h"
#include "store/pg.h"

namespace talvek {

namespace {

int Uso(std::ostream& err, std::string_view problema) {
    err << "talvek-clase: " << problema << "\n" << Uso_Clase << "\nPruebe 'talvek-clase --help'.\n";
    return 2;
}

}  // namespace

int Ejecuta_Clase(const std::vector<std::string>& args, std::istream& entrada, std::ostream& out, std::ostream& err,
                  bool terminal) {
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
        for (std::size_t i = 2; i < args.size(); ++i) {
            if (args[i] == "--instructor") instructor = true;
            else if (nombre.empty() && !args[i].starts_with("-")) nombre = args[i];
            else return Uso(err, "argumento de más para alta: '" + args[i] + "'");
        }
        if (nombre.empty()) return Uso(err, "alta necesita el NOMBRE del rol");
        if (const std::string p = pg::Problema_Nombre_Rol(nombre); !p.empty()) {
            return Uso(err, "'" + nombre + "': " + p);
        }
    } else {
        return Uso(err, "orden desconocida '" + orden + "'");
    }

    try {
        pg::Conexion c(l.Uri->Ruta);
        if (orden == "iniciar") {
            const std::int64_t antes = pg::Migra(c);
            if (antes == Version_Esquema) out << "La base de la clase ya estaba en la versión " << antes << ".\n";
            else out << "La base de la clase está en la versión " << Version_Esquema << " (era la " << antes << ").\n";
            return 0;
        }
        if (terminal) err << "Contraseña de " << nombre << ": " << std::flush;
        std::string clave;
        const bool leida = static_cast<bool>(std::getline(entrada, clave));
        if (terminal) err << "\n";
        if (!clave.empty() && clave.back() == '\r') clave.pop_back();
        if (!leida) {
            err << "talvek-clase: falta la contraseña de " << nombre << " en la entrada estándar\n";
            return 1;
        }
        pg::Alta(c, nombre, clave, instructor ? pg::Clase_Rol::Instructor : pg::Clase_Rol::Alumno);
        out << (instructor ? "Instructor " : "Alumno ") << nombre << " dado de alta.\n";
        return 0;
    } catch (const Fallo_Base_Datos& e) {
        err << "talvek-clase: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace talvek
