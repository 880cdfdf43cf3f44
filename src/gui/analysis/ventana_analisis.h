// SPDX-License-Identifier: GPL-3.0-or-later
// The loop-analysis window of one controller ("Análisis — TAG"), opened by
// "Análisis..." on its faceplate or from the exercise's "Análisis" menu.
// Three tabs:
//  - "Figuras": the figures of the span in progress, live, and its plot of
//    measurement, set point and output; "Reiniciar", "Copiar figuras",
//    "Guardar imagen..."; the last three spans side by side with the
//    tuning each ran with (Analisis_Lazo);
//  - "Prueba escalón": with the loop in manual, an output step through the
//    faceplate's own output box, recorded scan by scan (Registro_Escalon)
//    until it settles, "Detener" or the time limit; then the fitted model,
//    the data and the model's curve, and the tuning rules' table with
//    "Aplicar";
//  - "Sintonía automática": the tuning search (Autosintonia) on copies of
//    the exercise taken from a situation of the live state, for a set-point
//    step followed by a load step (one of the exercise's load inputs set to
//    a value; the loop's usual one first offered), weighted, or for either
//    alone, said in words above "Buscar"; on a worker thread, with its
//    progress, "Cancelar", the predicted responses of the current and the
//    best tuning, and "Aplicar".
// The "Figuras" tab states the figures' definitions and takes the settling
// band every span is read with.
// "Aplicar" writes through the faceplate's tuning boxes (the faceplate is
// opened when it is not), so the faceplate shows the values at once and the
// action log records them as usual, after a row of this window's own that
// names what gave them ("Aplicar: Ziegler-Nichols PID", "Aplicar: sintonía
// automática ..."). The window reads the live record only;
// the screen hands it every scan (Ciclo) and every refresh (Refresca).
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analysis/frecuencia.h"
#include "analysis/prueba.h"
#include "analysis/rele.h"
#include "gui/base/anotable.h"
#include "logic/analisis_lazo.h"
#include "logic/cajas_analisis.h"
#include "model/alarmas_isa.h"
#include "model/situacion.h"

class QComboBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;

namespace talvek {

class Grafico_Lazo;
class Mensajes;
class Ventana_Frontal;

struct Destino_Analisis {
    const Controlador& Lazo;     // the live record, read only
    std::string Titulo;          // the faceplate's caption ("LIC-1001")
    std::string Unidad;          // the measurement's unit
    // The faceplate of this controller, opened if it is not.
    std::function<Ventana_Frontal*()> Frontal;
    // The controller's algorithm now (the comparison exercise lets the
    // trainee choose it); empty: positional.
    std::function<Algoritmo_Pid()> Algoritmo;
    // The live state as a situation, for the copies of the tuning search;
    // empty: no search.
    std::function<Situacion()> Situacion_Actual;
    // The exercise's alarm load since it opened (EEMUA 191); empty: none shown.
    std::function<std::optional<Carga_Alarmas>()> Carga{};
};

class Ventana_Analisis : public QWidget, public Anotable {
    Q_OBJECT
public:
    Ventana_Analisis(Destino_Analisis destino, Mensajes& mensajes);
    ~Ventana_Analisis() override;

    // Every scan, after it ran; `segundos` is the simulated time.
    void Ciclo(double segundos);
    // The widgets, after a refresh of the screen.
    void Refresca();
    // The exercise was put back to a situation: the span in progress
    // closes, and a step test under way is dropped (its record no longer
    // follows one response).
    void Al_Restaurar();

    const Analisis_Lazo& Analisis() const { return analisis_; }
    // The step test's result shown (with its table), for tests and for the
    // tuning search's start.
    void Muestra_Prueba(const Resultado_Prueba& r);

    // Controls, for tests.
    QTabWidget* Pestanas() const { return pestanas_; }
    QPushButton* Boton_Reiniciar() const { return reiniciar_; }
    QLineEdit* Caja_Banda() const { return banda_; }
    QLabel* Texto_Definiciones() const { return definiciones_; }
    QLabel* Linea_Carga_Alarmas() const { return carga_; }
    QPushButton* Boton_Iniciar_Prueba() const { return iniciar_; }
    QPushButton* Boton_Detener_Prueba() const { return detener_; }
    QLineEdit* Caja_Escalon() const { return escalon_; }
    QTableWidget* Tabla_Reglas() const { return tabla_; }
    QPushButton* Boton_Aplicar_Regla() const { return aplicar_regla_; }
    QLabel* Texto_Prueba() const { return estado_prueba_; }
    QPushButton* Boton_Buscar() const { return buscar_; }
    QPushButton* Boton_Aplicar_Mejor() const { return aplicar_mejor_; }
    QTableWidget* Tabla_Busqueda() const { return comparacion_; }
    QLabel* Texto_Modelo() const { return modelo_; }
    QLabel* Texto_Forma() const { return forma_; }
    QRadioButton* Opcion_Ambos() const { return opcion_ambos_; }
    QRadioButton* Opcion_Consigna() const { return opcion_consigna_; }
    QRadioButton* Opcion_Perturbacion() const { return opcion_perturbacion_; }
    QLineEdit* Caja_Peso_Carga() const { return peso_; }
    QLabel* Texto_Experimento() const { return experimento_; }
    QComboBox* Lista_Perturbacion() const { return perturbacion_; }
    QLineEdit* Caja_Valor_Perturbacion() const { return valor_perturbacion_; }
    QLineEdit* Caja_Sobreimpulso() const { return sobreimpulso_; }
    QLineEdit* Caja_Ms_Maxima() const { return ms_maxima_; }
    QLineEdit* Caja_Recorrido() const { return recorrido_; }
    QLabel* Texto_Busqueda() const { return estado_busqueda_; }
    // "Frecuencia", and the same figures in "Figuras": the value labels in
    // the order of Filas_Margenes.
    QLabel* Texto_Frecuencia() const { return estado_frecuencia_; }
    const std::vector<QLabel*>& Valores_Margenes() const { return margenes_frecuencia_; }
    const std::vector<QLabel*>& Valores_Margenes_Figuras() const { return margenes_figuras_; }
    Grafico_Lazo* Grafico_Bode_Modulo() const { return bode_modulo_; }
    Grafico_Lazo* Grafico_Bode_Fase() const { return bode_fase_; }
    Grafico_Lazo* Grafico_Nyquist() const { return nyquist_; }
    // The loop the frequency figures are of: the fitted model (the step
    // test's, or the tuning search's) and the controller's tuning now;
    // nullopt without a model.
    std::optional<Lazo_Lineal> Lazo_Modelo() const;
    // "Prueba de relé".
    QLineEdit* Caja_Amplitud_Rele() const { return amplitud_rele_; }
    QPushButton* Boton_Iniciar_Rele() const { return iniciar_rele_; }
    QPushButton* Boton_Aplicar_Rele() const { return aplicar_rele_; }
    QLabel* Texto_Rele() const { return estado_rele_; }
    QTableWidget* Tabla_Reglas_Rele() const { return tabla_rele_; }
    bool Rele_En_Curso() const { return hilo_rele_ != nullptr; }
    bool Prueba_En_Curso() const { return registro_ && registro_->Tras_Escalon() && !terminada_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* Construye_Figuras();
    QWidget* Construye_Prueba();
    QWidget* Construye_Sintonia();
    QGridLayout* Construye_Cajas_Sintonia(QWidget* w);
    void Llena_Perturbaciones();
    void Construye_Resultados_Sintonia(QWidget* w, QVBoxLayout* v);
    void Conecta_Sintonia();
    void Reinicia();
    void Cambia_Banda();
    // The algorithm that runs the loop now, as the diagram names it.
    const char* Nombre_Algoritmo() const;
    void Copia_Figuras();
    void Redibuja();
    void Muestra_Figuras(bool grafico = true);
    void Muestra_Tramos();
    void Inicia_Prueba();
    void Termina_Prueba(Registro_Escalon::Estado e);
    void Recalcula_Tabla();
    void Aplica_Regla();
    void Ciclo_Prueba();
    std::optional<Ajustes_Autosintonia> Lee_Ajustes_Busqueda();
    void Inicia_Busqueda();
    void Fin_Busqueda();
    void Muestra_Curvas_Busqueda(const Resultado_Autosintonia& r);
    void Muestra_Tabla_Busqueda(const Resultado_Autosintonia& r);
    void Aplica_Mejor();
    // The row "Aplicar: ORIGEN" of this window on the action log.
    void Anota_Aplicar(const std::string& origen);
    // A tuning written through the faceplate's boxes (rounded as the user
    // writes numbers), after the row "Aplicar: ORIGEN"; nothing without a
    // faceplate.
    void Aplica_Sintonia(double banda, double reajuste, double avance, std::optional<bool> directa,
                         const std::string& origen);
    // A rule's row written through the faceplate, after the row "Aplicar".
    void Aplica_Fila(const Fila_Sintonia& fila, const std::string& origen);
    // A rules table (the step test's, the relay's), with each row's Ms and
    // margins on the fitted model when there is one.
    void Llena_Tabla_Reglas(QTableWidget* t, const std::vector<Fila_Sintonia>& filas);
    QTableWidget* Nueva_Tabla_Reglas(QWidget* w);
    const Modelo_Proceso* Modelo_Ajustado() const;
    QWidget* Construye_Frecuencia();
    QGroupBox* Construye_Margenes(QWidget* padre, const QString& titulo, std::vector<QLabel*>& valores);
    void Muestra_Frecuencia();
    QWidget* Construye_Rele();
    void Inicia_Rele();
    void Fin_Rele();
    Experimento_Sintonia Experimento() const;
    void Muestra_Experimento();
    void Propone_Valor_Perturbacion();
    std::unique_ptr<Copia_Simulacion> Copia_Actual() const;
    void Muestra_Estado_Prueba(bool grafico = true);
    // The number in box `c` under `regla` (an empty box the rule takes
    // reads 0); refused with the program's message for a box without a
    // number, or the rule's own (the box selected).
    std::optional<double> Lee_Caja(QLineEdit* c, const Regla_Caja& regla = {});
    QLabel* forma_ = nullptr;

    Destino_Analisis d_;
    Mensajes& mensajes_;
    Analisis_Lazo analisis_;
    double segundos_ = 0;

    QTabWidget* pestanas_ = nullptr;
    // "Figuras".
    std::vector<QLabel*> nombres_, valores_;
    QLineEdit* banda_ = nullptr;        // the settling band, percent
    QLabel* definiciones_ = nullptr;
    QLabel* carga_ = nullptr;
    Grafico_Lazo* grafico_ = nullptr;
    QPushButton* reiniciar_ = nullptr;
    struct Tramo_Widgets {
        QWidget* Marco = nullptr;
        Grafico_Lazo* Grafico = nullptr;
        QLabel* Texto = nullptr;
    };
    std::array<Tramo_Widgets, Analisis_Lazo::Tramos_Guardados> tramos_{};
    std::size_t tramos_vistos_ = static_cast<std::size_t>(-1);
    QElapsedTimer redibujo_;
    QTimer pendiente_;  // the redraw a throttled refresh left for later

    // "Prueba escalón".
    QLineEdit *escalon_ = nullptr, *tau_c_ = nullptr;
    QPushButton *iniciar_ = nullptr, *detener_ = nullptr, *recalcular_ = nullptr, *aplicar_regla_ = nullptr;
    QLabel *estado_prueba_ = nullptr, *modelo_ = nullptr;
    Grafico_Lazo* grafico_prueba_ = nullptr;
    QTableWidget* tabla_ = nullptr;
    std::unique_ptr<Registro_Escalon> registro_;
    bool terminada_ = false;
    std::optional<Resultado_Prueba> prueba_;

    // "Sintonía automática".
    QLineEdit *escalon_consigna_ = nullptr, *sobreimpulso_ = nullptr, *recorrido_ = nullptr;
    QRadioButton *opcion_ambos_ = nullptr, *opcion_consigna_ = nullptr, *opcion_perturbacion_ = nullptr;
    QLineEdit* peso_ = nullptr;       // the load's weight, percent
    QLabel* experimento_ = nullptr;   // what the search runs, in words
    int ejercicio_ = 0;
    std::optional<double> valor_actual_;  // the chosen load input's value now
    QComboBox* perturbacion_ = nullptr;
    QLineEdit* valor_perturbacion_ = nullptr;
    QString titulo_busqueda_;
    QPushButton *buscar_ = nullptr, *cancelar_ = nullptr, *aplicar_mejor_ = nullptr;
    QProgressBar* progreso_ = nullptr;
    QLabel* estado_busqueda_ = nullptr;
    QTableWidget* comparacion_ = nullptr;
    Grafico_Lazo* grafico_busqueda_ = nullptr;
    QThread* hilo_ = nullptr;
    QTimer sondeo_;
    std::atomic<bool> cancela_{false};
    std::atomic<int> hechas_{0}, total_{0};
    std::shared_ptr<Resultado_Autosintonia> busqueda_;
    std::optional<Resultado_Autosintonia> mejor_;
    QLineEdit* ms_maxima_ = nullptr;

    // "Frecuencia", and its figures in "Figuras".
    QLabel* estado_frecuencia_ = nullptr;
    Grafico_Lazo *bode_modulo_ = nullptr, *bode_fase_ = nullptr, *nyquist_ = nullptr;
    std::vector<QLabel*> margenes_frecuencia_, margenes_figuras_;
    std::optional<Lazo_Lineal> lazo_visto_;  // what they show, redone on a change only
    bool frecuencia_vista_ = false;

    // "Prueba de relé".
    QLineEdit* amplitud_rele_ = nullptr;
    QPushButton *iniciar_rele_ = nullptr, *cancelar_rele_ = nullptr, *aplicar_rele_ = nullptr;
    QProgressBar* progreso_rele_ = nullptr;
    QLabel *estado_rele_ = nullptr, *advertencia_rele_ = nullptr;
    Grafico_Lazo* grafico_rele_ = nullptr;
    QTableWidget* tabla_rele_ = nullptr;
    QThread* hilo_rele_ = nullptr;
    std::atomic<bool> cancela_rele_{false};
    struct Salida_Rele {
        Resultado_Rele R;
        std::optional<double> Kp;  // the normalised static gain AMIGO needs
    };
    std::shared_ptr<Salida_Rele> rele_;
    std::vector<Fila_Sintonia> filas_rele_;
};

}  // namespace talvek
