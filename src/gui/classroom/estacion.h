// SPDX-License-Identifier: GPL-3.0-or-later
// The instructor station (talvek --instructor URL): the class as a grid of
// cards, one per trainee who joined (name, exercise, simulated time, a mini
// trend of the main loop, alarms, the task's progress, connected or not);
// a click on a card opens that trainee's live detail; a command bar gives
// orders to the ticked trainees or to all; the orders given and whether
// they were taken; the class's task results (per trainee and task, best and
// last) with a CSV export. Everything is read from the class's server once
// a second; nothing is written there but orders.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "logic/resultados_clase.h"
#include "model/plataforma.h"
#include "store/alumno_clase.h"
#include "store/ordenes_clase.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace talvek {

namespace pg {
class Conexion;
}
class Grafico_Detalle;

// One trainee's card.
class Tarjeta_Alumno final : public QFrame {
    Q_OBJECT
public:
    explicit Tarjeta_Alumno(const QString& alumno, QWidget* padre = nullptr);
    void Pon(const Alumno_Vivo& v, const Datos_Leidos& d);
    bool Marcada() const;
    const QString& Alumno() const { return alumno_; }
    // The mini trend's values, oldest first.
    const std::deque<double>& Tendencia() const { return tendencia_; }

signals:
    void Abre(const QString& alumno);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString alumno_;
    QCheckBox* marca_;
    Alumno_Vivo vivo_;
    Datos_Leidos datos_;
    std::deque<double> tendencia_;
    double ultimo_tiempo_ = -1;
};

// A trainee's live detail: the strip chart from the server's rows, the
// controllers as read-only faceplates, the recent actions.
class Detalle_Alumno final : public QDialog {
    Q_OBJECT
public:
    Detalle_Alumno(const QString& alumno, QWidget* padre = nullptr);
    void Pon(const Datos_Leidos& d, std::vector<Fila_Historia> historia, const std::vector<Accion_Vista>& acciones);
    const QString& Alumno() const { return alumno_; }

private:
    QString alumno_;
    Grafico_Detalle* grafico_;
    QTableWidget* lazos_;
    QListWidget* acciones_;
};

class Estacion_Instructor final : public QMainWindow {
    Q_OBJECT
public:
    // `uri` names the class's server as the instructor's role.
    explicit Estacion_Instructor(std::string uri, QWidget* padre = nullptr);
    ~Estacion_Instructor() override;

    // Reads the server now (the timer does it once a second).
    void Refresca();
    // Gives `linea` to the ticked trainees, or all when none is ticked or
    // "Todos" is; returns how many orders went.
    int Ordena(const std::string& linea);
    Tarjeta_Alumno* Tarjeta(const QString& alumno) const;
    Detalle_Alumno* Detalle() const { return detalle_; }
    QString Texto_Estado() const;

private:
    pg::Conexion& Conexion();
    void Construye_Barra();
    void Pon_Vivos(const std::vector<Alumno_Vivo>& v);
    void Pon_Ordenes();
    void Refresca_Resultados();
    void Exporta_Resultados();
    void Abre_Detalle(const QString& alumno);
    void Refresca_Detalle();
    void Llena_Fallas();
    void Falla_Del_Servidor(const std::exception& e);

    std::string uri_;
    std::unique_ptr<pg::Conexion> c_;
    QTimer temporizador_;
    QWidget* rejilla_widget_ = nullptr;
    QGridLayout* rejilla_ = nullptr;
    std::map<QString, Tarjeta_Alumno*> tarjetas_;
    std::map<QString, int> ejercicios_;
    QPointer<Detalle_Alumno> detalle_;
    QListWidget* ordenes_ = nullptr;
    QTableWidget* resultados_ = nullptr;
    std::vector<Resumen_Tarea> resumen_;
    QCheckBox* todos_ = nullptr;
    QComboBox* velocidad_ = nullptr;
    QComboBox* fallas_ = nullptr;
    QLineEdit* valor_falla_ = nullptr;
    QLineEdit* orden_ = nullptr;
    QLabel* estado_ = nullptr;
    int ejercicio_fallas_ = -1;
};

// talvek --instructor URL once the toolkit is up: the station shown, the
// program's status when it closes (2 for a URL that cannot name a server,
// its message on standard error).
int Ejecuta_Estacion(const std::string& url);

}  // namespace talvek
