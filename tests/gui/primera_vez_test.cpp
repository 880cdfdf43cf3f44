// SPDX-License-Identifier: GPL-3.0-or-later
// The first-run window when no database exists, and the main menu's
// remembered position (kept in a settings file of the test's own).
#include <sys/stat.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include "../store/ayudas_historia.h"
#include "gui/shell/inicio.h"
#include "gui/shell/primera_vez.h"
#include "store/acceso.h"
#include "store/instalacion.h"

using namespace talvek;
using namespace talvek::prueba;

namespace {
mode_t Modo(const std::string& r) {
    struct stat st {};
    return stat(r.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}
void Escribe(Ventana_Claves_Nuevas& v, const char* clave, const char* repite, const char* maestra,
             const char* repite_maestra) {
    v.Clave()->setText(QString::fromUtf8(clave));
    v.Repite()->setText(QString::fromUtf8(repite));
    v.Maestra()->setText(QString::fromUtf8(maestra));
    v.Repite_Maestra()->setText(QString::fromUtf8(repite_maestra));
}
}  // namespace

class Prueba_Primera_Vez : public QObject {
    Q_OBJECT

private slots:
    void explica_y_muestra_la_orden_exacta() {
        Directorio_Temporal dir;
        const std::string ruta = dir / "datos/talvek/historia.mdb";
        Mensajes_Guion m;
        Ventana_Sin_Base v(ruta, m);
        v.show();
        QCOMPARE(v.Orden()->text().toStdString(), Orden_Crear_Historia(ruta));
        QCOMPARE(v.Boton_Crear()->text(), QStringLiteral("Crear base de datos..."));
        // Salir: rejected, and nothing made.
        v.Boton_Salir()->click();
        QCOMPARE(v.result(), int(QDialog::Rejected));
        QVERIFY(!std::filesystem::exists(dir / "datos"));
    }

    void una_regla_rota_lo_dice_y_no_crea_nada() {
        Directorio_Temporal dir;
        const std::string ruta = dir / "talvek/historia.mdb";
        Mensajes_Guion m;
        Ventana_Claves_Nuevas v(ruta, m);
        for (QLineEdit* c : {v.Clave(), v.Repite(), v.Maestra(), v.Repite_Maestra()})
            QCOMPARE(c->echoMode(), QLineEdit::Password);
        Escribe(v, "abcd", "abce", "QwErT", "QwErT");
        v.Acepta();
        QCOMPARE(m.avisos, std::vector<std::string>{"La contraseña y su repetición NO son iguales"});
        QVERIFY(!std::filesystem::exists(dir / "talvek"));
        QVERIFY(v.result() != QDialog::Accepted);
    }

    void crear_hace_el_directorio_del_usuario_y_la_base() {
        Directorio_Temporal dir;
        const std::string ruta = dir / "share/talvek/historia.mdb";
        Mensajes_Guion m;
        Ventana_Sin_Base v(ruta, m);
        v.show();
        // "Crear base de datos..." opens the passwords' dialog, modal.
        bool visto = false;
        QTimer::singleShot(0, [&] {
            auto* c = qobject_cast<Ventana_Claves_Nuevas*>(QApplication::activeModalWidget());
            QVERIFY(c);
            visto = true;
            Escribe(*c, "ñandú 1", "ñandú 1", "QwErT", "QwErT");
            c->Acepta();
        });
        v.Boton_Crear()->click();
        QVERIFY(visto);
        QCOMPARE(v.result(), int(QDialog::Accepted));
        QVERIFY(m.avisos.empty());
        QCOMPARE(Modo(dir / "share"), mode_t(0700));
        QCOMPARE(Modo(dir / "share/talvek"), mode_t(0700));
        QCOMPARE(Modo(ruta), mode_t(0600));
        const Claves claves = Carga_Claves(ruta);
        QVERIFY(Clave_Coincide(claves.Actual, "ñandú 1"));
        QVERIFY(Clave_Coincide(claves.Maestra, "QwErT"));
    }

    void un_fallo_al_crear_se_muestra_y_la_ventana_sigue() {
        Directorio_Temporal dir;
        { std::ofstream(dir / "archivo") << "x"; }
        Mensajes_Guion m;
        Ventana_Claves_Nuevas v(dir / "archivo/historia.mdb", m);
        Escribe(v, "abcd", "abcd", "QwErT", "QwErT");
        v.Acepta();
        QCOMPARE(m.avisos,
                 std::vector<std::string>{"No se pudo crear la base de datos: " + dir / "archivo" +
                                          ": no es una carpeta: elija otra ruta para la base de datos"});
        QVERIFY(v.result() != QDialog::Accepted);
        QVERIFY(v.Clave()->text().isEmpty());
    }

    void el_menu_vuelve_donde_se_dejo() {
        Directorio_Temporal dir;
        QSettings ajustes(QString::fromStdString(dir / "talvek.conf"), QSettings::IniFormat);
        const QRect zona = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget a;
        a.resize(200, 100);
        a.move(zona.topLeft() + QPoint(37, 41));
        Guarda_Posicion(&a, ajustes);
        ajustes.sync();

        QSettings leidos(QString::fromStdString(dir / "talvek.conf"), QSettings::IniFormat);
        QWidget b;
        b.resize(200, 100);
        Restaura_Posicion(&b, leidos);
        QCOMPARE(b.pos(), zona.topLeft() + QPoint(37, 41));

        // Off every screen, or not a position at all: it stays where it was.
        for (const QVariant& v : {QVariant(QPoint(zona.right() + 500, 0)), QVariant(QStringLiteral("x"))}) {
            leidos.setValue(QStringLiteral("inicio/posicion"), v);
            QWidget c;
            c.resize(200, 100);
            c.move(zona.topLeft() + QPoint(5, 6));
            Restaura_Posicion(&c, leidos);
            QCOMPARE(c.pos(), zona.topLeft() + QPoint(5, 6));
        }
    }
};

QTEST_MAIN(Prueba_Primera_Vez)
#include "primera_vez_test.moc"
