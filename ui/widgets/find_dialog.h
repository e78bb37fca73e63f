// FindDialog: the program's find box: a search text, a "Match &case" option
// and "&Find Next", searching downwards only (no direction or whole-word
// choice). It stays open beside its window and announces each search.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace orvanto {

// Where `part` occurs in `text` at or after `from`, or -1. Unless matchCase,
// letters compare without regard to case in every script ("élan" finds
// "Élan vital"). Every find box of the program searches with it.
qsizetype FindText(const QString& text, const QString& part, qsizetype from, bool matchCase);

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    QString Text() const { return edit_->text(); }
    bool MatchCase() const { return matchCase_->isChecked(); }
    QLineEdit* Edit() const { return edit_; }

    // After a message about a search (a box takes the keyboard and gives it
    // back to the window below): the box is active again with its text
    // selected, so that the next Enter searches again instead of pressing
    // the window's default button.
    void TakeFocusBack();

signals:
    // "&Find Next" (or Enter) with a non-empty text.
    void FindNext(const QString& text, bool matchCase);

private:
    QLineEdit* edit_;
    QCheckBox* matchCase_;
    QPushButton* next_;
};

}  // namespace orvanto
