// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/screens/diagrama_deposito.h"

#include <QLabel>

#include "gui/base/controles.h"
#include "gui/base/pantalla_qt.h"

namespace talvek {

Diagrama_Deposito::Diagrama_Deposito(std::vector<Zona> zonas, const Sitios& sitios, double nivel, QWidget* padre)
    : Diagrama_Zonas(std::move(zonas), false, padre), sitios_(sitios), nivel_(nivel) {
    texto_[0] = dibujo::Caja_Valor(this, sitios.Nivel, 19);
    texto_[1] = dibujo::Caja_Valor(this, sitios.FT1001, 12);
    texto_[2] = dibujo::Caja_Valor(this, sitios.FT1002, 12);
    barra_ = new Barra(Qt::Vertical, QColor(30, 90, 200), this);
    barra_->setGeometry(sitios.Barra);
    barra_->setAttribute(Qt::WA_TransparentForMouseEvents);
    alto_ = new Lampara(QColor(235, 30, 30), Lampara::Forma::Circulo, this);
    alto_->setGeometry(sitios.Alto);
    bajo_ = new Lampara(QColor(235, 30, 30), Lampara::Forma::Circulo, this);
    bajo_->setGeometry(sitios.Bajo);
    bomba_ = new Lampara(QColor(20, 200, 60), Lampara::Forma::Circulo, this);
    bomba_->setGeometry(sitios.Bomba);
    alto_->setToolTip(tr("Nivel alto"));
    bajo_->setToolTip(tr("Nivel bajo"));
    bomba_->setToolTip(tr("Caudal de salida"));
}

void Diagrama_Deposito::Pon_Valores(const Display_Nivel& d, const Formato_Numero& f) {
    texto_[0]->setText(Texto_En_Caja(texto_[0], d.Texto_Nivel, f, 1, sitios_.Unidad_Nivel));
    texto_[1]->setText(Texto_En_Caja(texto_[1], d.Texto_FT1001, f, sitios_.Decimales_Flujo, " M3/H"));
    texto_[2]->setText(Texto_En_Caja(texto_[2], d.Texto_FT1002, f, sitios_.Decimales_Flujo, " M3/H"));
    barra_->Pon_Valor(Lee_Numero(Texto_Fijo(d.Barra_Nivel, 1, Formato_Numero{}), Formato_Numero{}).value_or(0));
    bomba_->Enciende(d.Lampara_Bomba);
    if (d.Texto_Nivel != nivel_) {
        nivel_ = d.Texto_Nivel;
        update(sitios_.Liquido);
    }
}

void Diagrama_Deposito::Pon_Lamparas_Nivel(bool alto, bool bajo) {
    alto_->Enciende(alto);
    bajo_->Enciende(bajo);
}

}  // namespace talvek
