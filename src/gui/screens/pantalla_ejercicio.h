// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise screen that all six share: the window with its top panel
// (title, alarm lamp, "ACK", process parameters, "Salir", clock), the
// diagram's place, the alarm list and logo, the strip chart with its pen
// labels, "Tiempo Historia" and "Ver Historia", the menus, the scan timer
// with the instructor's controls (control_simulacion.h), opening and
// closing. An exercise's screen adds its diagram and
// the wiring of its hot spots, and renders its model's display state once
// a second (Muestra_Segundo).
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "logic/frontal.h"
#include "model/ejercicio.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QListWidget;
class QPushButton;

namespace talvek {

class Control_Simulacion;
class Diagrama_Zonas;
class Escritorio;
class Grabacion_En_Curso;
class Lampara;
class Instructor;
class Mandos_Tareas;
class Seguidor_Entradas;
class Lienzo_Grafico;
class Ventana_Analisis;
class Sesion;
struct Escala_Twips;
struct Situacion;

class Pantalla_Ejercicio : public QMainWindow {
    Q_OBJECT
public:
    // Window size (the surface under the menu bar), in twips.
    static constexpr int Ancho_Twips = 11880;
    static constexpr int Alto_Twips = 7830;
    // Where the diagram sits on the surface, in pixels.
    static constexpr int Diagrama_X = 6, Diagrama_Y = 40;

    Pantalla_Ejercicio(Escritorio& escritorio, int numero, const QString& titulo);
    ~Pantalla_Ejercicio() override;

    // The screen's load: opens its session (marks the exercise open, clears
    // the strip chart and the graph, initialises the model and opens the
    // history), loads the pen labels and the capture period, starts the
    // scan timer; then shows.
    void Abre();
    // One scan of the session and, unless the instructor's controls hold it
    // back at a high speed, the refresh of the screen's widgets.
    void Ciclo();
    // Shows what scans held back from the widgets (nothing when none did).
    void Refresca_Pantalla();
    // The exit commands: the "Salir" button (por_boton) or the menu.
    void Salir(bool por_boton);

    Ejercicio& Modelo();
    const Ejercicio& Modelo() const;
    // The running exercise this screen paces and shows.
    Sesion& Sesion_Activa() { return sesion_; }
    const Sesion& Sesion_Activa() const { return sesion_; }
    QWidget* Superficie() const { return superficie_; }
    Diagrama_Zonas* Diagrama_De_Zonas() const { return diagrama_; }
    Lienzo_Grafico* Tira() const { return tira_; }
    QListWidget* Lista_Alarmas() const { return lista_; }
    Lampara* Lampara_Alarma() const { return lampara_; }
    QLabel* Reloj() const { return reloj_; }
    QComboBox* Combo_Periodo() const { return combo_; }
    QLineEdit* Etiqueta_Pluma(int i) const { return plumas_[static_cast<std::size_t>(i)]; }
    QPushButton* Boton_ACK() const { return ack_; }
    QPushButton* Boton_Salir() const { return salir_; }
    QPushButton* Boton_Proceso() const { return proceso_; }
    QPushButton* Boton_Ver_Historia() const { return ver_historia_; }
    QAction* Menu_Salir() const { return menu_salir_; }
    QAction* Menu_Proceso() const { return menu_proceso_; }
    QAction* Menu_Acerca() const { return menu_acerca_; }
    QAction* Menu_Ayuda() const { return menu_ayuda_; }
    QAction* Menu_Ordenar() const { return menu_ordenar_; }
    // The instructor's menu "Simulación".
    QMenu* Menu_Simulacion() const { return menu_simulacion_; }
    // The scan timer: single-shot, armed for the next due scan.
    QTimer& Temporizador() { return temporizador_; }
    Control_Simulacion& Control() const { return *control_; }
    // Scans run since the exercise opened (or since the situation it was
    // put back to): the simulated time is 0.2 s times this.
    std::int64_t Ciclos_Simulados() const;
    std::int32_t Contador_Captura() const;
    // The instructor's commands (situations, going back, scenarios).
    Instructor& Mandos_Instructor() { return *instructor_; }
    // The loop-analysis window of faceplate t's controller, opened (or
    // raised); nullptr when this exercise has no such controller.
    Ventana_Analisis* Abre_Analisis(Tipo_Frontal t);
    Ventana_Analisis* Analisis(Tipo_Frontal t) const;
    QMenu* Menu_Analisis() const { return menu_analisis_; }
    // The guided tasks ("Tareas...", "Resultados de tareas...").
    Mandos_Tareas& Tareas() { return *tareas_; }
    // Puts the exercise back to situation `s` (of this exercise) and shows
    // it at once, frozen or not: the scan count and capture counter too,
    // the charts start afresh, the history's stamps go on from the latest.
    // The session's Pon does the same, and the screen shows it.
    void Restaura(const Situacion& s);
    // Closes the exercise without the exit question (the caller asked its
    // own): the history closes, the password access stays.
    void Cierra_Sin_Preguntar();
    // The recording of the session under way (nullptr while closed).
    Grabacion_En_Curso* Grabacion() const { return grabacion_.get(); }
    // The inputs of the diagram that follow the state.
    Seguidor_Entradas& Entradas() const { return *entradas_; }

protected:
    // Once a second, after the model's alarm check and display refresh.
    virtual void Muestra_Segundo() = 0;
    // Every tick, after the scan: what a screen shows as the model moves.
    virtual void Muestra_Ciclo() {}
    // Full scales handed to the history viewer with the pen names.
    virtual std::array<double, 4> Escalas_Historia() const = 0;
    // The process-parameter button and menu: by default the gate, then the
    // access service's process dialog. A screen with a dialog of its own
    // calls Parametros_Proceso with it.
    virtual void Abre_Parametros();
    // Once the model is initialised on opening, before the screen shows.
    virtual void Al_Abrir() {}

    // For the exercise screens.
    // Puts the exercise's diagram on the surface; the pointer moving over
    // the surface outside it hides its hover frames.
    void Coloca_Diagrama(Diagrama_Zonas* diagrama);
    void Pon_Alarmas(const std::vector<std::string>& lineas);
    void Pon_Lampara_Alarma(bool encendida);
    void Pon_Hora(const std::string& hora);
    void Muestra_Frontal(Tipo_Frontal t);
    Escritorio& Sistema() const { return escritorio_; }

    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    class Observador;
    // The window's widgets and menus, part by part.
    void Construye(const QString& titulo);
    void Construye_Menus();
    void Construye_Panel_Superior(const Escala_Twips& e, const QString& titulo);
    void Construye_Pista(const Escala_Twips& e);
    void Construye_Panel_Derecho(const Escala_Twips& e);
    void Construye_Tira(const Escala_Twips& e);
    void Construye_Historia(const Escala_Twips& e);
    // After each scan of the session: the instructor, the analysis
    // windows and the task.
    void Tras_Ciclo();
    // The session was put back to a situation: shown at once.
    void Muestra_Restaurada();
    // The session's end as this screen's: no more scans reach it.
    void Suelta_Sesion();
    void Carga_combos();
    void Ver_Historia();

    Escritorio& escritorio_;
    Sesion& sesion_;
    std::unique_ptr<Observador> observador_;
    QTimer temporizador_;
    QWidget* superficie_ = nullptr;
    Diagrama_Zonas* diagrama_ = nullptr;
    Lienzo_Grafico* tira_ = nullptr;
    QListWidget* lista_ = nullptr;
    Lampara* lampara_ = nullptr;
    QLabel* reloj_ = nullptr;
    QComboBox* combo_ = nullptr;
    std::array<QLineEdit*, 4> plumas_{};
    std::array<QString, 4> estilos_plumas_;
    QPushButton *ack_ = nullptr, *salir_ = nullptr, *proceso_ = nullptr, *ver_historia_ = nullptr;
    QAction *menu_salir_ = nullptr, *menu_proceso_ = nullptr, *menu_acerca_ = nullptr, *menu_ayuda_ = nullptr;
    QAction* menu_ordenar_ = nullptr;
    QMenu* menu_simulacion_ = nullptr;
    QMenu* menu_analisis_ = nullptr;
    std::array<QPointer<Ventana_Analisis>, 5> analisis_{};
    Control_Simulacion* control_ = nullptr;
    Seguidor_Entradas* entradas_ = nullptr;
    std::unique_ptr<Instructor> instructor_;
    std::unique_ptr<Mandos_Tareas> tareas_;
    std::unique_ptr<Grabacion_En_Curso> grabacion_;
    bool segundo_pendiente_ = false;  // a held-back refresh includes Muestra_Segundo
    bool pantalla_pendiente_ = false;
    QWidget* logo_ = nullptr;
    QWidget* panel_ = nullptr;
    bool cerrada_ = false;
};

}  // namespace talvek
