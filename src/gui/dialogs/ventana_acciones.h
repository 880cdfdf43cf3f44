// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Registro de acciones": the action log, newest first, one
// exercise or all, in a span of wall-clock time, a page at a time
// (Visor_Acciones on the store's cursor), and its export as CSV.
// Opened from the exercise's "Simulación" menu and from the history viewer.
#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "gui/base/almacen.h"
#include "logic/acciones_sink.h"
#include "logic/texto_numero.h"
#include "logic/visor_acciones.h"
#include "model/plataforma.h"
#include "store/almacen.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace talvek {

class Escritorio;
class Pantalla_Ejercicio;

inline QString Titulo_Registro_Acciones() {
    return QCoreApplication::translate("talvek::Ventana_Acciones", "Registro de acciones");
}

class Ventana_Acciones : public QWidget {
    Q_OBJECT
public:
    // The log's reader on the store (a database failure is thrown as
    // Fallo_Base_Datos, not shown); the newest page of exercise `ejercicio`
    // (0: all). A failure while paging is shown and `termina` runs.
    Ventana_Acciones(Almacen& almacen, Mensajes& mensajes, int ejercicio, std::function<void()> termina = {});
    ~Ventana_Acciones() override;

    // Sets the controls to `f` and shows its newest page.
    void Filtra(const Filtro_Acciones& f);
    // Writes every row of the filter shown, oldest first, to `destino`;
    // true when the file was written.
    bool Exporta_Csv(const QString& destino);

    Visor_Acciones& Logica() { return *visor_; }
    QTableWidget* Tabla() const { return tabla_; }
    QComboBox* Combo_Ejercicio() const { return ejercicio_; }
    QPushButton* Boton_Recientes() const { return recientes_; }
    QPushButton* Boton_Mas_Recientes() const { return mas_recientes_; }
    QPushButton* Boton_Mas_Antiguas() const { return mas_antiguas_; }
    QPushButton* Boton_Exportar() const { return exportar_; }

private:
    template <class F>
    void Orden(F f);
    void Aplica_Controles();
    void Muestra();

    Almacen& almacen_;
    Mensajes& mensajes_;
    std::function<void()> termina_;
    Formato_Numero formato_;
    std::unique_ptr<Lector_Acciones> cursor_;
    std::unique_ptr<Visor_Acciones> visor_;
    QComboBox* ejercicio_ = nullptr;
    QCheckBox *con_desde_ = nullptr, *con_hasta_ = nullptr;
    QDateTimeEdit *desde_ = nullptr, *hasta_ = nullptr;
    QTableWidget* tabla_ = nullptr;
    QLabel* estado_ = nullptr;
    QPushButton *filtrar_ = nullptr, *recientes_ = nullptr, *mas_recientes_ = nullptr, *mas_antiguas_ = nullptr,
                *exportar_ = nullptr, *cerrar_ = nullptr;
};

// The window behind the exercise's menu: made when first asked for, brought
// to the front after; a failure to open the log is shown and ends the
// program (`termina`).
class Acciones_Qt final : public Visor_Acciones_Sink {
public:
    Acciones_Qt(Almacen& almacen, Mensajes& mensajes, std::function<void()> termina)
        : almacen_(almacen), mensajes_(mensajes), guardia_(mensajes, std::move(termina)) {}
    ~Acciones_Qt() override;

    bool Disponible() const override { return !guardia_.Fallo(); }
    void Ver_Acciones(int ejercicio) override;

    Ventana_Acciones* Ventana() const { return ventana_; }
    bool Fallo() const { return guardia_.Fallo(); }

private:
    Almacen& almacen_;
    Mensajes& mensajes_;
    Guardia_Almacen guardia_;
    Ventana_Acciones* ventana_ = nullptr;
};

// "Registro de acciones..." in the exercise's "Simulación" menu.
void Agrega_Menu_Acciones(Pantalla_Ejercicio& pantalla, Escritorio& escritorio);

}  // namespace talvek
