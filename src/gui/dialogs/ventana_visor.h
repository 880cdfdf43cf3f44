// SPDX-License-Identifier: GPL-3.0-or-later
// The history viewer window "Gráficos Históricos": lays out the chart, the
// cursor line and labels, the pen names and readouts and the buttons, and
// forwards commands and mouse events to Visor_Historia. A page is drawn one
// row per pass of the event loop, so the exercise's scan keeps its pace.
// The chart is the strip chart's raster routine on the real-time graph's
// geometry (the same plot area).
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/base/almacen.h"
#include "gui/dialogs/ventana_acciones.h"
#include "logic/historia_sink.h"
#include "logic/texto_numero.h"
#include "logic/visor.h"
#include "logic/visor_acciones.h"
#include "model/estado.h"
#include "model/plataforma.h"
#include "store/almacen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace talvek {

class Lienzo_Grafico;

// What "Exportar..." writes.
enum class Alcance_Exportacion { Toda, Intervalo, Pagina_Csv, Pagina_Png };

class Ventana_Visor : public QWidget, public Lienzo_Visor {
    Q_OBJECT
public:
    // Load: the viewer's own cursor on the store (a database failure is
    // thrown as Fallo_Base_Datos, already shown).
    // A failure while paging has been shown too; `termina` ends the program.
    Ventana_Visor(Estado_Programa& estado, Mensajes& mensajes, Almacen& almacen,
                  std::function<void()> termina = {});
    ~Ventana_Visor() override;

    // Opening by an exercise: the pen names and full scales.
    void Pon_Plumas(const std::array<std::string, 4>& nombres, const std::array<double, 4>& escalas);

    Visor_Historia& Logica() { return *visor_; }
    // Draws the rest of the page under way at once (tests and benchmarks).
    void Termina_Dibujo();
    // One step of the page under way, as the event loop runs it.
    void Paso();

    // "Exportar...": the history as CSV (all of it, the span desde..hasta,
    // or the rows of the page shown) or the page as PNG with a legend of
    // the pens, to `destino`. True when the file was written.
    bool Exporta(Alcance_Exportacion alcance, const QString& destino, const std::optional<Fecha_Hora>& desde = {},
                 const std::optional<Fecha_Hora>& hasta = {});
    // The actions marked on the page's time axis, and the list they index.
    const std::vector<Marca_Accion>& Marcas() const { return marcas_; }
    const std::vector<Fila_Accion>& Acciones_Pagina() const { return acciones_pagina_; }
    // "Acciones...": the window "Registro de acciones" on the page's span.
    void Ver_Acciones();
    Ventana_Acciones* Registro_Acciones() const { return registro_.data(); }

    // Controls, for tests.
    Lienzo_Grafico* Lienzo() const { return lienzo_; }
    QWidget* Linea_Cursor() const { return linea_; }
    QLabel* Etiqueta_Cursor() const { return etiqueta_; }
    QLabel* Hora_Derecha() const { return derecha_; }
    QLabel* Hora_Izquierda() const { return izquierda_; }
    QLineEdit* Nombre(int i) const { return nombres_[static_cast<std::size_t>(i)]; }
    QLineEdit* Lectura(int i) const { return lecturas_[static_cast<std::size_t>(i)]; }
    QPushButton* Boton_Iniciar() const { return iniciar_; }
    QPushButton* Boton_Anterior() const { return anterior_; }
    QPushButton* Boton_Siguiente() const { return siguiente_; }
    QPushButton* Boton_Fondo() const { return fondo_; }
    QPushButton* Boton_Salir() const { return salir_; }
    QPushButton* Boton_Exportar() const { return exportar_; }
    QPushButton* Boton_Acciones() const { return acciones_; }
    bool Marco_Visible() const { return visor_->Marco_Visible; }
    // A mouse button released at (x, y) twips of the client area.
    void Suelta(int x, int y);
    // Window pixels -> twips of the client area.
    QPoint Twips(QPoint px) const;
    QPoint Pixeles(QPoint twips) const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;

public:
    // Lienzo_Visor: the chart restart and the pens' lines.
    void Reinicia(std::int16_t color_fondo) override;
    void Linea(int pluma, double x1, double y1, double x2, double y2) override;

private:

    template <typename F>
    void Orden(F f);
    void Muestra();
    void Carga_Marcas();
    bool Pulsa_Marca(int x, int y);
    void Pide_Exportacion();
    void Falla(const Fallo_Base_Datos& e);

    Estado_Programa& estado_;
    std::function<void()> termina_;
    Formato_Numero formato_;
    Mensajes& mensajes_;
    Almacen& almacen_;
    std::unique_ptr<Lector_Historia> cursor_;
    std::unique_ptr<Lector_Acciones> cursor_acciones_;
    std::vector<Fila_Accion> acciones_pagina_;
    std::vector<Marca_Accion> marcas_;
    std::string pagina_marcada_;
    QPointer<Ventana_Acciones> registro_;
    std::unique_ptr<Visor_Historia> visor_;
    QTimer paso_;
    Lienzo_Grafico* lienzo_ = nullptr;
    QWidget* linea_ = nullptr;
    QLabel *etiqueta_ = nullptr, *derecha_ = nullptr, *izquierda_ = nullptr;
    std::array<QLineEdit*, 4> nombres_{}, lecturas_{};
    QPushButton *iniciar_ = nullptr, *anterior_ = nullptr, *siguiente_ = nullptr, *fondo_ = nullptr,
                *salir_ = nullptr, *exportar_ = nullptr, *acciones_ = nullptr;
    QRect marco_;
    bool recien_mostrada_ = false;
};

// "Ver Historia" behind the screens: the viewer loaded when an exercise
// first addresses it after it was closed, and unloaded by its "Salir".
class Visor_Qt : public Visor_Historia_Sink {
public:
    Visor_Qt(Estado_Programa& estado, Mensajes& mensajes, Almacen& almacen, std::function<void()> termina)
        : estado_(estado), mensajes_(mensajes), almacen_(almacen), guardia_(mensajes, std::move(termina)) {}
    ~Visor_Qt() override;

    bool Disponible() const override { return !guardia_.Fallo(); }
    void Ver_Historia(const std::array<std::string, 4>& plumas, const std::array<double, 4>& escalas) override;

    Ventana_Visor* Ventana() const { return ventana_.data(); }
    bool Fallo() const { return guardia_.Fallo(); }

private:
    Estado_Programa& estado_;
    Mensajes& mensajes_;
    Almacen& almacen_;
    Guardia_Almacen guardia_;
    QPointer<Ventana_Visor> ventana_;
};

}  // namespace talvek
