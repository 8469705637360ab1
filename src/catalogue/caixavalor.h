#pragma once
// The money box of the register editors: it keeps the text as typed or loaded (never normalised),
// shows it as "#,##0.00" while it does not have the focus (where asked), selects its whole text on
// focus, keeps its light-green background, takes only digits, Backspace and one decimal comma
// (typed, pasted or dropped alike: common/ui/colanumero.h), and puts its default back when the user
// empties it; a box that was empty when it got the focus (a record stored without that value) stays
// empty when left so.
#include <QLineEdit>

namespace cavoro {

inline const QColor kCorCaixaValor = QColor(192, 255, 192);

class CaixaValor : public QLineEdit {
    Q_OBJECT
public:
    // `padrao`: the text a box emptied by the user takes when left ("" for none); `formata`: shown "#,##0.00"
    // while the box does not have the focus.
    CaixaValor(const QString& nome, const QString& padrao, bool formata, QWidget* parent = nullptr);

    // A text the box takes each time it receives the focus ("" for none).
    void defineTextoAoFocar(const QString& t) { aoFocar_ = t; }
    // Decimals shown while the box does not have the focus, at most 4 (two unless asked): a unit
    // value typed with more keeps them all in its text.
    void defineCasasMostradas(int n) { casas_ = n; }
    // What the box shows while it does not have the focus.
    QString textoMostrado() const;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void pintaFundo();
    QString padrao_;
    QString aoFocar_;
    bool formata_;
    int casas_ = 2;
    bool selecionaAoSoltar_ = false;
    QString aoEntrar_;  // the text when the box got the focus  // the click that gave the focus selects the text when it ends
};

}  // namespace cavoro
