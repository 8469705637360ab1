#pragma once
// The results screen "Resultados": the monthly sales chart of the current year with the year's
// total ("Vendas"), the monthly service-order chart ("Serviços") and the ranking of the products
// sold in a period with its print on the text printer ("Ranking"). The figures are in
// reports/resultados_regras.h.
#include "common/ui/cadastro_telas.h"
#include "common/ui/telafinanceira.h"
#include "reports/resultados_regras.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

class QChart;
class QChartView;

namespace cavoro {

class resultados : public TelaFinanceira {
    Q_OBJECT
public:
    resultados();
    void carrega() override;

    void mostraVendas();    // Command1
    void mostraServicos();  // Command2
    void mostraRanking();   // Command5
    void imprimeRanking();  // Command4
    void calendario(QLineEdit* caixa);

    QTabWidget* SSTab1 = nullptr;
    // Sales tab
    QPushButton* Command1 = nullptr;
    QLabel* t1 = nullptr;
    QChartView* MS = nullptr;
    QLineEdit* D1 = nullptr;
    QLineEdit* D2 = nullptr;
    // Services tab
    QPushButton* Command2 = nullptr;
    QLabel* t2 = nullptr;
    QChartView* MS1 = nullptr;
    // Ranking tab
    QLineEdit* DD1 = nullptr;
    QLineEdit* DD2 = nullptr;
    QPushButton* Command25 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command4 = nullptr;
    Grade* Grid1 = nullptr;
    QLabel* TL1 = nullptr;
    QLabel* tl2 = nullptr;
    QLabel* tl3 = nullptr;

    // What the last "Mostrar" of the ranking listed: its period and rows (the print's).
    struct Listado {
        QDate de, ate;
        std::vector<resultado::LinhaRanking> linhas;
    };
    const Listado& listado() const { return listado_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* abaGrafico(const QString& titulo, QPushButton*& botao, const QString& nomeBotao, QLabel*& total,
                        const QString& nomeTotal, QChartView*& grafico, const QString& nomeGrafico, bool comPeriodo);
    void desenha(QChartView* v, const QString& titulo, const QString& serie, const resultado::Ano& a);
    void listaRanking(const QDate& de, const QDate& ate);
    // What the screen shows read again (brought back after the sales or service orders changed).
    void releArquivos();
    Listado listado_;
    bool vendasMostradas_ = false;
    bool servicosMostrados_ = false;
};

}  // namespace cavoro
