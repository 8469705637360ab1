// Every button and mark of the program is a drawn picture or Latin-1 text: a symbol glyph (an
// emoji, an arrow, a cross) shows as an empty box where the font lacks it.
#include "apoio_inicio.h"
#include "accounts/contas_telas.h"
#include "agenda/niverx.h"
#include "cash/caixa_grava.h"
#include "common/ui/forms.h"
#include "fiscal/nfe_inicio.h"
#include "registers/clientes.h"
#include "sales/venda.h"
#include "settings/usuarios_grava.h"
#include "shell/avisomsn.h"
#include "shell/inicio.h"
#include "shell/vendas_menu.h"
#include "stock/frmnfe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

bool soLatin1(const QString& t) {
    for (QChar c : t)
        if (c.unicode() > 0xff) return false;
    return true;
}

struct Tela {
    const char* nome;
    QWidget* (*abre)();
    void (*fecha)();
};

template <class F>
Tela tela(const char* nome) {
    return {nome, [] { return static_cast<QWidget*>(&form<F>()); }, [] { descarrega<F>(); }};
}

}  // namespace

TEST(Simbolos, BotoesEMarcasSemGlifosDeSimbolo) {
    test::Shell amb;
    const std::vector<Tela> telas{
        tela<inicio>("inicio"),           tela<avisomsn>("avisomsn"),         tela<vendas_menu>("vendas_menu"),
        tela<venda>("venda"),             tela<caixa_grava>("caixa_grava"),   tela<receber_grava>("receber_grava"),
        tela<niver_indi>("niver_indi"),   tela<nfe_inicio>("nfe_inicio"),     tela<FrmNFe>("FrmNFe"),
        tela<usuarios_grava>("usuarios_grava"), tela<clientes_grava>("clientes_grava"),
    };
    for (const Tela& t : telas) {
        SCOPED_TRACE(t.nome);
        QWidget* w = t.abre();
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            EXPECT_TRUE(soLatin1(b->text())) << b->objectName().toStdString() << " " << b->text().toStdString();
            if (b->text().isEmpty() && !b->icon().isNull()) EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
        }
        for (QLabel* l : w->findChildren<QLabel*>())
            EXPECT_TRUE(soLatin1(l->text())) << l->objectName().toStdString() << " " << l->text().toStdString();
    }
    // The buttons named by the users: the cash book's payment methods and the greeting's e-mail.
    EXPECT_FALSE(form<caixa_grava>().Image13->icon().isNull());
    EXPECT_EQ(form<caixa_grava>().Image13->toolTip(), QStringLiteral("Formas de pagamento"));
    EXPECT_EQ(form<niver_indi>().Command1->text(), QStringLiteral("E-mail"));
    EXPECT_FALSE(form<niver_indi>().Command1->icon().isNull());
    for (const Tela& t : telas) t.fecha();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
