// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ventana_acceso.h"

#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>
#include <thread>

#include "gui/base/pantalla_qt.h"
#include "gui/dialogs/ventana_proceso.h"
#include "gui/dialogs/ventanas_equipos.h"
#include "logic/anotador_acciones.h"
#include "model/catalogo.h"
#include "store/acceso.h"

namespace talvek {

Ventana_Acceso::Ventana_Acceso(Estado_Programa& estado, Claves& claves, Almacen_Claves& almacen,
                               Mensajes& mensajes, std::function<void()> al_fallar)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      estado_(estado),
      claves_(claves),
      almacen_(almacen),
      mensajes_(mensajes),
      al_fallar_(std::move(al_fallar)) {
    setWindowTitle(tr("Acceso a Parámetros de Proceso"));
    setModal(true);
    setFixedSize(330, 200);
    auto fila = [this](const QString& rotulo, int y) {
        auto* l = new QLabel(rotulo, this);
        l->setGeometry(12, y, 130, 22);
        auto* c = new QLineEdit(this);
        c->setGeometry(145, y, 170, 22);
        c->setEchoMode(QLineEdit::Password);
        c->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
        l->setBuddy(c);
        return c;
    };
    clave_ = fila(tr("&Contraseña:"), 12);
    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    linea->setGeometry(10, 44, 310, 8);
    nueva_ = fila(tr("Nueva Contraseña:"), 58);
    confirmacion_ = fila(tr("Confirmación:"), 86);
    auto* nota = new QLabel(tr("(Las contraseñas deben tener de 4 a 8 caracteres)"), this);
    nota->setGeometry(12, 116, 306, 22);
    nota->setAlignment(Qt::AlignCenter);
    aceptar_ = new QPushButton(tr("Aceptar"), this);
    cancelar_ = new QPushButton(tr("Cancelar"), this);
    aceptar_->setGeometry(60, 154, 100, 30);
    cancelar_->setGeometry(170, 154, 100, 30);
    aceptar_->setDefault(true);
    connect(aceptar_, &QPushButton::clicked, this, &Ventana_Acceso::Acepta);
    connect(cancelar_, &QPushButton::clicked, this, &Ventana_Acceso::reject);
}

void Ventana_Acceso::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Each showing starts empty, in the password box.
    clave_->clear();
    nueva_->clear();
    confirmacion_->clear();
    clave_->setFocus();
}

Verificacion_Acceso Ventana_Acceso::Verifica(const std::string& clave, const std::string& nueva,
                                             const std::string& confirmacion) {
    // Argon2id takes a noticeable time on purpose: it runs on a thread of its
    // own, with copies of the stored forms, while this thread goes on with
    // the scan and the screens. The dialog waits with its buttons off.
    verificando_ = true;
    aceptar_->setEnabled(false);
    cancelar_->setEnabled(false);
    Verificacion_Acceso v;
    std::exception_ptr error;
    QEventLoop espera;
    std::thread hilo([&, actual = claves_.Actual, maestra = claves_.Maestra] {
        try {
            v = Verifica_Acceso(actual, maestra, clave, nueva, confirmacion);
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(&espera, &QEventLoop::quit, Qt::QueuedConnection);
    });
    espera.exec();
    hilo.join();
    verificando_ = false;
    aceptar_->setEnabled(true);
    cancelar_->setEnabled(true);
    if (error) std::rethrow_exception(error);
    return v;
}

void Ventana_Acceso::Acepta() {
    if (verificando_) return;
    const std::string clave = S(clave_->text()), nueva = S(nueva_->text()), confirmacion = S(confirmacion_->text());
    Resultado_Acceso r;
    const std::string clave_antes = claves_.Actual;
    try {
        r = Acepta_Acceso(estado_, claves_, almacen_, Verifica(clave, nueva, confirmacion), nueva, confirmacion);
        // The outcome only: nothing typed goes on the log.
        if (anotador_) anotador_->Acceso(estado_.Acceso_Concedido, claves_.Actual != clave_antes);
    } catch (const Fallo_Base_Datos& e) {
        // The new password could not be stored.
        mensajes_.Aviso(e.what());
        Cancela_Acceso(estado_);
        QDialog::reject();
        if (al_fallar_) al_fallar_();
        return;
    }
    mensajes_.Informa(r.Aviso);
    if (!r.Cerrar) {
        clave_->setFocus();
        clave_->selectAll();
        return;
    }
    accept();
}

void Ventana_Acceso::reject() {
    if (verificando_) return;  // Esc or the close box while a check runs
    Cancela_Acceso(estado_);
    QDialog::reject();
}

// --- The service ------------------------------------------------------------

Acceso_Qt::Acceso_Qt(Almacen_Claves& almacen, Mensajes& mensajes, std::function<void()> termina,
                     Ventanas_Ejercicio& ventanas)
    : Acceso_Almacen(almacen, mensajes, termina),
      mensajes_qt_(mensajes),
      termina_qt_(std::move(termina)),
      ventanas_(ventanas) {}

Acceso_Qt::~Acceso_Qt() { delete proceso_.data(); }

void Acceso_Qt::Pon_Anotador(Anotador_Acciones* a) {
    anotador_ = a;
    if (dialogo_) dialogo_->Pon_Anotador(a);
}

Ventana_Proceso* Acceso_Qt::Proceso() const { return proceso_.data(); }

void Acceso_Qt::Pide_Acceso(Estado_Programa& estado) {
    if (!Disponible()) return;
    if (!dialogo_) {
        dialogo_ = std::make_unique<Ventana_Acceso>(estado, Hashes(), Almacen_De_Claves(), mensajes_qt_, [this] {
            fallo_clave_ = true;
            if (termina_qt_) termina_qt_();
        });
        dialogo_->Pon_Anotador(anotador_);
    }
    Centra(dialogo_.get());
    dialogo_->exec();
}

void Acceso_Qt::Muestra_Parametros(Estado_Programa& estado) {
    // Only an exercise whose catalogue line has the process data.
    const Ficha_Ejercicio* f = Ficha(estado.Ejercicio_Activo);
    if (!f || !f->Valvula_Datos) return;
    // Built anew for each opening; one already open comes to the front.
    if (!proceso_) proceso_ = new Ventana_Proceso(estado, mensajes_qt_);
    ventanas_.Presenta(proceso_.data());
}

}  // namespace talvek
