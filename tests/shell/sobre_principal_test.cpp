// The main window and the screens that open over it: a long company name never pushes the main
// window's marks off the screen, and the settings screen shown over it covers its band whole, so no
// half of the band (and of its close mark) is left showing above it.
#include "apoio_inicio.h"
#include "settings/configuracoes.h"
#include "settings/empresa.h"
#include "shell/inicio.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

QRect global(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

}  // namespace

TEST(SobrePrincipal, LongCompanyNameAndTheSettingsScreenOverTheBand) {
    test::Shell t;
    const QString longo = QStringLiteral("Comércio de Materiais de Construção e Ferragens Boa Esperança do Vale Verde Ltda ME");
    ASSERT_TRUE(gravaEmpresa({{QStringLiteral("nome"), longo}}));
    inicio& w = form<inicio>();
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.nome->text(), longo);
    // The name is cut, the window keeps its width and its marks.
    EXPECT_LE(w.minimumSizeHint().width(), 1024);
    EXPECT_TRUE(w.rect().contains(QRect(w.Image5->mapTo(&w, QPoint(0, 0)), w.Image5->size())));
    EXPECT_GE(w.nome->width(), w.nome->fontMetrics().horizontalAdvance(QStringLiteral("Comércio de Materiais")));
    // Without a signed-in user the name is alone on the band, at its middle.
    EXPECT_TRUE(w.usuario->isHidden());

    // The settings screen, centred as the main window is, covers the main window's band whole: no
    // half of the band and of its name is left showing above it.
    empresa& e = form<empresa>();
    e.show();
    QCoreApplication::processEvents();
    const QRect banda = global(w.Image5->parentWidget());
    EXPECT_LE(e.y(), banda.top());
    EXPECT_GE(e.geometry().bottom(), banda.bottom());
    descarrega<empresa>();
}
