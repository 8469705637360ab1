// A paste into every kind of money and quantity box of the program follows the typing rule: the
// shared money box, the sale's numeric boxes, and the boxes that filter their own keys.
#include "accounts/contas_telas.h"
#include "cash/caixa_grava.h"
#include "catalogue/caixavalor.h"
#include "catalogue/produtos_telas.h"
#include "common/ui/forms.h"
#include "sales/venda_fecha.h"
#include "settings/usuarios_grava.h"
#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

using namespace cavoro;

TEST(CaixasNumero, EveryKindOfBoxTakesAPasteAsTyped) {
    test::Ambiente amb;
    struct Caso {
        const char* nome;
        std::function<QLineEdit*()> caixa;
    } casos[] = {
        {"product cost (shared money box)", [] { return static_cast<QLineEdit*>(form<produtos_grava>().A10); }},
        {"cash-book amount (shared money box)", [] { return static_cast<QLineEdit*>(form<caixa_grava>().A5); }},
        {"sale payment amount (numeric box)", [] { return form<venda_fecha>().a2; }},
        {"user commission (own key filter)", [] { return form<usuarios_grava>().C1; }},
        {"payable slip number (own key filter)", [] { return form<pagar_grava>().A10; }},
    };
    for (const Caso& c : casos) {
        QLineEdit* e = c.caixa();
        test::cola(e, "10.50");
        EXPECT_EQ(e->text(), "10,50") << c.nome;
        test::cola(e, "1.234,56");
        EXPECT_EQ(e->text(), "1234,56") << c.nome;
        test::cola(e, "abc");
        EXPECT_EQ(e->text(), "1234,56") << c.nome;
    }
    descarrega<produtos_grava>();
    descarrega<caixa_grava>();
    descarrega<venda_fecha>();
    descarrega<usuarios_grava>();
    descarrega<pagar_grava>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
