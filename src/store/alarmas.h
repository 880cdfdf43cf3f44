// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm journal on SQLite: the table `alarmas` of historia.mdb, one row
// per change of an alarm's state (store/almacen.h, Fila_Alarma), committed
// as it is recorded; and the observer that writes an exercise's journal
// (model/alarmas_isa.h, Diario_Alarmas) through any store's writer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/alarmas_isa.h"
#include "store/almacen.h"

namespace talvek {

class Diario_Alarmas_Sqlite final : public Escritor_Alarmas {
public:
    Diario_Alarmas_Sqlite(std::string ruta, Reloj& reloj, int espera_ms = Espera_Bloqueo_ms);
    ~Diario_Alarmas_Sqlite() override;
    Diario_Alarmas_Sqlite(const Diario_Alarmas_Sqlite&) = delete;
    Diario_Alarmas_Sqlite& operator=(const Diario_Alarmas_Sqlite&) = delete;

    // Opens the file at the first row (migrating an older schema); a
    // non-finite value is stored as missing.
    void Anota(const Fila_Alarma& f) override;
    void Cerrar() override;

private:
    struct Abierta;
    std::string ruta_;
    Reloj& reloj_;
    int espera_ms_;
    std::unique_ptr<Abierta> a_;
};

// The newest `n` rows of exercise `ejercicio` (0 every exercise), newest first.
std::vector<Fila_Alarma> Lee_Alarmas(const std::string& ruta, int ejercicio, int n,
                                     int espera_ms = Espera_Bloqueo_ms);

// Watches an exercise's alarms (Alarmas_Isa::Observa) and hands each
// transition to the store's writer with the exercise and the trainee.
class Anotador_Alarmas final : public Diario_Alarmas {
public:
    Anotador_Alarmas(Escritor_Alarmas& escritor, int ejercicio, std::string alumno)
        : escritor_(escritor), ejercicio_(ejercicio), alumno_(std::move(alumno)) {}
    void Anota(const Transicion_Alarma& t) override;

private:
    Escritor_Alarmas& escritor_;
    int ejercicio_;
    std::string alumno_;
};

}  // namespace talvek
