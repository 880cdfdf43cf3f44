// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include "analysis/nivel_set2.h"
#include "gui/analysis/mapa_sintonia.h"

namespace talvek {

class Prueba_Mapa_Sintonia : public QObject {
    Q_OBJECT
    std::unique_ptr<Copia_Simulacion> vivo = prueba::Nivel_Set2();
    std::vector<Sintonia> aplicadas;

    Fuente_Mapa Fuente() {
        return {"LIC-1001", "%", [this] { return Toma_Situacion(vivo->Estado(), vivo->Modelo(), {}); },
                [this](const Sintonia& s) { aplicadas.push_back(s); }};
    }

private slots:
    void el_mapa_se_calcula_y_una_celda_se_ve_y_se_aplica() {
        Mapa_Sintonia m(Fuente());
        m.Lista_Tamano()->setCurrentIndex(0);  // 10 x 10
        QVERIFY(!m.Boton_Aplicar()->isEnabled());
        QTest::mouseClick(m.Boton_Calcular(), Qt::LeftButton);
        QVERIFY(!m.Boton_Calcular()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(m.Boton_Calcular()->isEnabled(), 120000);
        QVERIFY(m.Mapa());
        QCOMPARE(m.Mapa()->Celdas.size(), std::size_t{100});
        QVERIFY(!m.Mapa()->Cancelado);
        for (int f = 0; f < 3; ++f) {
            m.Lista_Figura()->setCurrentIndex(f);
            QVERIFY(!m.grab().isNull());
        }
        m.Elige_Celda(3, 4);
        QVERIFY(m.Boton_Aplicar()->isEnabled());
        QTest::mouseClick(m.Boton_Aplicar(), Qt::LeftButton);
        QCOMPARE(aplicadas.size(), std::size_t{1});
        QCOMPARE(aplicadas[0].Banda, m.Mapa()->Banda[3]);
        QCOMPARE(aplicadas[0].Reajuste, m.Mapa()->Reajuste[4]);
    }

    void cancelar_deja_un_mapa_a_medias() {
        Mapa_Sintonia m(Fuente());
        m.Lista_Tamano()->setCurrentIndex(2);  // 40 x 40
        QTest::mouseClick(m.Boton_Calcular(), Qt::LeftButton);
        QTest::mouseClick(m.Boton_Cancelar(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m.Boton_Calcular()->isEnabled(), 60000);
        QVERIFY(m.Mapa());
        QVERIFY(m.Mapa()->Cancelado);
    }
};

}  // namespace talvek

QTEST_MAIN(talvek::Prueba_Mapa_Sintonia)
#include "mapa_sintonia_test.moc"
