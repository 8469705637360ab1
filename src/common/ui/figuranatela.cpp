/*
 * Spreads a text that arrives later over a row of labels, with both callbacks asking `atual`
 * before they touch anything.
 */
#include "common/ui/figuranatela.h"

#include "common/ui/erros.h"

namespace cavoro {

void mostraFiguraNosRotulos(const PedidoDeFigura& pedido, QObject* dono, std::vector<QLabel*> rotulos,
                            std::function<bool()> atual) {
    // The callbacks copy raw label pointers, so the labels must still exist whenever `atual`
    // returns true.
    pedeFigura(
        pedido, dono,
        [rotulos, atual](const QString& texto) {
            if (!atual()) return;
            const QStringList linhas = texto.split(u'\n');
            const qsizetype n = qsizetype(rotulos.size());
            // `value` gives an empty text past the last line, so a short answer blanks the
            // leftover labels.
            for (qsizetype i = 0; i + 1 < n; ++i) rotulos[size_t(i)]->setText(linhas.value(i));
            // With three labels, "a\nb\nc\nd" leaves "c\nd" here; a single label gets the whole
            // text.
            if (n > 0) rotulos.back()->setText(linhas.mid(n - 1).join(u'\n'));
        },
        [rotulos, atual](const QString& erro) {
            if (!atual()) return;
            for (QLabel* l : rotulos) l->clear();
            mostraErro(QString(), erro);
        });
}

}  // namespace cavoro
