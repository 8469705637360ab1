// The register screens (clients, suppliers, products, services: lists and editors) wear the one
// title band: the form's title, the company name, the close mark at the band's right end as large
// as the title, and a click on the band closes the form.
#include "catalogue/produtos_telas.h"
#include "catalogue/servicos_telas.h"
#include "common/ui/principal.h"
#include "registers/clientes.h"
#include "registers/fornecedores.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

struct NomeDaLoja {
    NomeDaLoja() {
        defineNomeDoPrincipal([]() -> std::optional<QString> { return QStringLiteral("Loja da Esquina"); });
    }
    ~NomeDaLoja() { defineNomeDoPrincipal(nullptr); }
};

struct Tela {
    QString titulo;
    std::function<TelaCadastro&()> abre;
    std::function<bool()> carregada;
};

template <class F>
Tela tela(const char* titulo) {
    return {QString::fromUtf8(titulo), [] () -> TelaCadastro& { return form<F>(); }, [] { return carregado<F>(); }};
}

}  // namespace

TEST(FaixaDosCadastros, TitleCompanyNameAndACloseMarkThatCloses) {
    test::Ambiente amb;
    NomeDaLoja loja;
    for (const Tela& c : {tela<clientes_inicial>("Clientes"), tela<clientes_grava>("Clientes"),
                          tela<fornecedores_inicial>("Fornecedores"), tela<fornecedores_grava>("Fornecedores"),
                          tela<produtos_inicial>("Produtos"), tela<produtos_grava>("Produtos"),
                          tela<servicos_inicial>("Serviços"), tela<servicos_grava>("Serviços")}) {
        TelaCadastro& t = c.abre();
        SCOPED_TRACE(t.objectName().toStdString());
        t.show();
        QCoreApplication::processEvents();
        auto* titulo = t.Image1->findChild<QLabel*>(QStringLiteral("titulo"));
        auto* fecha = t.Image1->findChild<QLabel*>(QStringLiteral("fecha"));
        ASSERT_TRUE(titulo && fecha);
        EXPECT_EQ(titulo->text(), c.titulo);
        EXPECT_EQ(t.nome->parentWidget(), t.Image1);
        EXPECT_EQ(t.nome->text(), "Loja da Esquina");
        EXPECT_EQ(fecha->text(), "x");
        // At the band's right end, half-way down, in the title's size and not cut by the band.
        EXPECT_GT(fecha->geometry().right(), t.Image1->width() - 30);
        EXPECT_NEAR(fecha->geometry().center().y(), t.Image1->height() / 2, 3);
        EXPECT_EQ(fecha->font().pointSizeF(), titulo->font().pointSizeF());
        EXPECT_GE(fecha->height(), fecha->sizeHint().height());
        EXPECT_GE(t.Image1->rect().bottom(), fecha->geometry().bottom());
        QTest::mouseClick(t.Image1, Qt::LeftButton, Qt::NoModifier, fecha->geometry().center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(c.carregada());
    }
}
