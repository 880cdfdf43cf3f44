// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/escritorio.h"

#include "gui/charts/ventana_grafico.h"
#include "gui/shell/ayuda.h"
#include "gui/shell/caratula.h"

#ifndef TALVEK_WEB
#define TALVEK_WEB "https://www.example.com/"
#endif
#ifndef TALVEK_CORREO
#define TALVEK_CORREO "talvek@example.com"
#endif

namespace talvek {

Escritorio::Escritorio(Estado_Programa& estado, Mensajes& mensajes, Servicios servicios)
    : estado_(estado),
      mensajes_(mensajes),
      servicios_(servicios),
      propias_(std::make_unique<Ventanas_Ejercicio>()),
      ventanas_(*propias_),
      frontales_(estado, mensajes, ventanas_) {
    ventanas_.Pon_Anotador(&anotador_);
}

Escritorio::Escritorio(Estado_Programa& estado, Mensajes& mensajes, Servicios servicios, Ventanas_Ejercicio& ventanas)
    : estado_(estado), mensajes_(mensajes), servicios_(servicios), ventanas_(ventanas), frontales_(estado, mensajes, ventanas_) {
    ventanas_.Pon_Anotador(&anotador_);
}

Escritorio::~Escritorio() = default;

Ventana_Grafico& Escritorio::Grafico() {
    if (!grafico_) grafico_ = std::make_unique<Ventana_Grafico>(estado_, mensajes_);
    return *grafico_;
}

void Escritorio::Muestra_Caratula() {
    if (!caratula_) caratula_ = std::make_unique<Caratula>(Web(), Correo());
    caratula_->show();
    caratula_->raise();
    caratula_->activateWindow();
}

void Escritorio::Abre_Ayuda() {
    if (!ayuda_) ayuda_ = std::make_unique<Ventana_Ayuda>();
    ayuda_->Abre_Contenido();
}

Sesion* Escritorio::Sesion_Ejercicio(int n) {
    if (!Ficha(n)) return nullptr;
    std::unique_ptr<Sesion>& s = sesiones_[static_cast<std::size_t>(n - 1)];
    if (!s) s = Sesion::Crea(n, estado_, &Reloj_Historia());
    return s.get();
}

QString Escritorio::Web() { return QStringLiteral(TALVEK_WEB); }
QString Escritorio::Correo() { return QStringLiteral(TALVEK_CORREO); }

}  // namespace talvek
