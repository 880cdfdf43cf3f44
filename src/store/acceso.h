// SPDX-License-Identifier: GPL-3.0-or-later
// Access to the process-parameter dialogs: the gate, the password check and
// the password change, as routines the access dialog calls. No window here.
//
// Passwords are never kept: the store holds an Argon2id hash (libsodium's
// crypto_pwhash_str, interactive limits) of the password exactly as typed,
// and the access service holds that hash in its Claves (store/almacen.h),
// never in the simulation's state. The master password is chosen at
// installation (talvek-initdb) and kept only as a hash too. No routine here
// writes a password anywhere but into the hash.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "model/estado.h"
#include "model/plataforma.h"
#include "store/almacen.h"

namespace talvek {

inline constexpr std::string_view Texto_Clave_No_Valida = "La contraseña no es válida. Vuelva a intentarlo";
inline constexpr std::string_view Titulo_Clave_No_Valida = "Acceso a parámetros";
inline constexpr std::string_view Texto_Confirmacion_Distinta = "Nueva contraseña y confirmación NO son iguales";
// A stored hash that is not one the program makes is refused without being
// tried: these say which one.
inline constexpr std::string_view Texto_Clave_Danada =
    "La contraseña guardada está dañada. La contraseña maestra sigue siendo válida";
inline constexpr std::string_view Texto_Maestra_Danada =
    "La contraseña no es válida. La contraseña maestra guardada está dañada";
inline constexpr std::string_view Texto_Claves_Danadas =
    "Las contraseñas guardadas están dañadas. No se puede conceder el acceso";

// Argon2id hash of `clave`, as stored. Throws std::bad_alloc when the hash
// cannot get its memory.
std::string Cifra_Clave(std::string_view clave);
// Whether `hash` may be checked: a sound Argon2id string (libsodium's
// crypto_pwhash_argon2id_str_needs_rehash decodes it) with one lane and
// memory and passes no greater than the program's own (Cifra_Clave's
// interactive limits). Anything else (a plaintext, a damaged text, a hash
// whose costs would take seconds or gigabytes to check) is not.
bool Hash_Aceptable(std::string_view hash);
// Whether `clave` is the password behind `hash`. A hash that is not
// Hash_Aceptable matches nothing and costs nothing to refuse.
bool Clave_Coincide(std::string_view hash, std::string_view clave);

// Characters of a UTF-8 text (code points, not bytes).
std::size_t Caracteres(std::string_view texto);
// A password has 4 to 8 characters.
bool Longitud_Clave_Valida(std::string_view clave);

// The gate before a parameter dialog. Without access it runs
// `muestra_acceso` (the modal access dialog; it returns when the dialog
// closes). Returns whether the parameter dialog opens.
bool Puerta_Acceso(Estado_Programa& estado, const std::function<void()>& muestra_acceso);

// "Aceptar" of the access dialog, with the three boxes as typed: whether
// the dialog closes, and the message the dialog shows first, if any.
struct Resultado_Acceso {
    bool Cerrar = false;  // access granted; otherwise the password box is selected again
    Problema Aviso;
};
// - Neither the password in force nor the master password: the message
//   Texto_Clave_No_Valida under Titulo_Clave_No_Valida; nothing changes.
//   When a stored hash is not Hash_Aceptable it is not tried, and the
//   message says so instead: Texto_Clave_Danada (the master password still
//   works), Texto_Maestra_Danada, or Texto_Claves_Danadas for both.
// - Otherwise access is granted. A new password of 4 to 8 characters that
//   equals the confirmation becomes the password in force (`claves.Actual`)
//   and is written to the store at once; one that differs brings
//   Texto_Confirmacion_Distinta and changes nothing. A new password of any
//   other length is ignored without a word.
Resultado_Acceso Acepta_Acceso(Estado_Programa& estado, Claves& claves, Almacen_Claves& almacen,
                               std::string_view clave, std::string_view nueva, std::string_view confirmacion);

// Acepta_Acceso in two halves, so that a window can run the costly one on a
// thread of its own while its own thread goes on with the scan.
//
// The costly half reads nothing but its arguments (copies of the two stored
// forms): whether `clave` opens, and the stored form of `nueva` when it
// will become the password in force. Throws std::bad_alloc as Cifra_Clave.
struct Verificacion_Acceso {
    bool Coincide = false;
    std::string Hash_Nueva;  // empty: no new password to store
};
Verificacion_Acceso Verifica_Acceso(const std::string& actual, const std::string& maestra, std::string_view clave,
                                    std::string_view nueva, std::string_view confirmacion);
// The rest, on the thread that owns `estado`, `claves` and the store.
Resultado_Acceso Acepta_Acceso(Estado_Programa& estado, Claves& claves, Almacen_Claves& almacen,
                               const Verificacion_Acceso& v, std::string_view nueva, std::string_view confirmacion);

// "Cancelar" of the access dialog.
void Cancela_Acceso(Estado_Programa& estado);

// Access withdrawn: the main menu became the active window, or exercise 1
// was left through its exit button.
void Retira_Acceso(Estado_Programa& estado);

}  // namespace talvek
