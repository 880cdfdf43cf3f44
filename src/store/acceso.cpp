// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/acceso.h"

#include <sodium.h>

#include <charconv>
#include <cstdint>
#include <new>
#include <stdexcept>


namespace talvek {
namespace {

void Prepara_Sodio() {
    // sodium_init is safe to call again; -1 means it could not start.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

}  // namespace

std::string Cifra_Clave(std::string_view clave) {
    Prepara_Sodio();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, clave.data(), clave.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::bad_alloc();
    }
    return std::string(hash);
}

bool Hash_Aceptable(std::string_view hash) {
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    // "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<hash>"
    std::string_view t = hash;
    const std::string_view cabecera = crypto_pwhash_argon2id_STRPREFIX "v=19$";
    if (!t.starts_with(cabecera)) return false;
    t.remove_prefix(cabecera.size());
    auto campo = [&t](std::string_view nombre, char fin, std::uint64_t& v) {
        if (!t.starts_with(nombre)) return false;
        t.remove_prefix(nombre.size());
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (r.ec != std::errc{} || r.ptr == t.data() || r.ptr == t.data() + t.size() || *r.ptr != fin) return false;
        t.remove_prefix(static_cast<std::size_t>(r.ptr - t.data()) + 1);
        return true;
    };
    std::uint64_t m = 0, pasadas = 0, carriles = 0;
    if (!campo("m=", ',', m) || !campo("t=", ',', pasadas) || !campo("p=", '$', carriles)) return false;
    // No dearer than the hashes Cifra_Clave makes: checking one takes what
    // checking the program's own takes, never more.
    if (m > crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024 || pasadas > crypto_pwhash_OPSLIMIT_INTERACTIVE ||
        carriles != 1) {
        return false;
    }
    Prepara_Sodio();
    char h[crypto_pwhash_STRBYTES] = {};
    hash.copy(h, hash.size());
    // needs_rehash decodes the whole string: -1 when it is not a sound
    // Argon2id hash (0 or 1 only say whether the limits are ours).
    return crypto_pwhash_argon2id_str_needs_rehash(h, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                   crypto_pwhash_MEMLIMIT_INTERACTIVE) >= 0;
}

bool Clave_Coincide(std::string_view hash, std::string_view clave) {
    if (!Hash_Aceptable(hash)) return false;
    char h[crypto_pwhash_STRBYTES] = {};
    hash.copy(h, hash.size());
    return crypto_pwhash_str_verify(h, clave.data(), clave.size()) == 0;
}

std::size_t Caracteres(std::string_view texto) {
    std::size_t n = 0;
    for (char c : texto) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

bool Longitud_Clave_Valida(std::string_view clave) {
    const std::size_t n = Caracteres(clave);
    return n >= 4 && n <= 8;
}

bool Puerta_Acceso(Estado_Programa& estado, const std::function<void()>& muestra_acceso) {
    if (!estado.Acceso_Concedido && muestra_acceso) muestra_acceso();
    return estado.Acceso_Concedido;
}

Verificacion_Acceso Verifica_Acceso(const std::string& actual, const std::string& maestra, std::string_view clave,
                                    std::string_view nueva, std::string_view confirmacion) {
    Verificacion_Acceso v;
    v.Coincide = Clave_Coincide(actual, clave) || Clave_Coincide(maestra, clave);
    if (v.Coincide && Longitud_Clave_Valida(nueva) && nueva == confirmacion) v.Hash_Nueva = Cifra_Clave(nueva);
    return v;
}

Resultado_Acceso Acepta_Acceso(Estado_Programa& estado, Claves& claves, Almacen_Claves& almacen,
                               const Verificacion_Acceso& v, std::string_view nueva, std::string_view confirmacion) {
    if (!v.Coincide) {
        const bool actual = Hash_Aceptable(claves.Actual);
        const bool maestra = Hash_Aceptable(claves.Maestra);
        const std::string_view texto = actual && maestra ? Texto_Clave_No_Valida
                                       : maestra         ? Texto_Clave_Danada
                                       : actual          ? Texto_Maestra_Danada
                                                         : Texto_Claves_Danadas;
        return {false, {texto, Titulo_Clave_No_Valida}};
    }
    estado.Acceso_Concedido = true;
    if (Longitud_Clave_Valida(nueva)) {
        if (nueva != confirmacion) return {true, {Texto_Confirmacion_Distinta}};
        claves.Actual = v.Hash_Nueva.empty() ? Cifra_Clave(nueva) : v.Hash_Nueva;
        almacen.Guarda_Clave(claves.Actual);
    }
    return {true, {}};
}

Resultado_Acceso Acepta_Acceso(Estado_Programa& estado, Claves& claves, Almacen_Claves& almacen,
                               std::string_view clave, std::string_view nueva, std::string_view confirmacion) {
    return Acepta_Acceso(estado, claves, almacen,
                         Verifica_Acceso(claves.Actual, claves.Maestra, clave, nueva, confirmacion), nueva,
                         confirmacion);
}

void Cancela_Acceso(Estado_Programa& estado) { estado.Acceso_Concedido = false; }

void Retira_Acceso(Estado_Programa& estado) { estado.Acceso_Concedido = false; }

}  // namespace talvek
