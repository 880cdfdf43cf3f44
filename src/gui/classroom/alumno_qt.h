// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program as a trainee in a class (talvek --clase URL --alumno
// NOMBRE): the open exercise's session sends its live row and carries out
// the instructor's orders (store/alumno_clase.h); freezing, continuing, the
// speed and messages go to the open screen's own controls; a label at the end
// of the screen's simulation toolbar (its status line) says whether the class's server answers and how many rows
// wait in the outbox.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>

#include "store/alumno_clase.h"
#include "store/enlace_clase.h"

class QLabel;

namespace talvek {

class Pantalla_Ejercicio;

class Alumno_Qt final : public QObject, public Mandos_Clase {
    Q_OBJECT
public:
    explicit Alumno_Qt(Enlace_Clase& enlace, QObject* padre = nullptr);
    ~Alumno_Qt() override;

    void Congela(bool congelado) override;
    void Velocidad(double factor) override;
    void Mensaje(const std::string& texto) override;
    bool Congelado() const override;
    double Factor() const override;

    // The status line's text for `e`.
    static QString Texto_Estado(const Estado_Enlace& e);

private:
    void Mira();
    Pantalla_Ejercicio* Abierta() const;

    Enlace_Clase& enlace_;
    QTimer temporizador_;
    std::map<Sesion*, std::unique_ptr<Alumno_Clase>> sesiones_;
    QPointer<Pantalla_Ejercicio> pantalla_;
    QPointer<QLabel> estado_;
    int vueltas_ = 0;
};

}  // namespace talvek
