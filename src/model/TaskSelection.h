#pragma once

#include <QSet>
#include <QString>

// "Is a ticked row of this kind in the task list?" — all that the pipeline
// and the task preview need to know of the task list.
class TaskSelection {
public:
    virtual ~TaskSelection() = default;
    virtual bool IsTaskChecked(const QString &keyword) const = 0;
};

// A fixed set of ticked keywords (batch mode, tests).
class KeywordSelection : public TaskSelection {
public:
    KeywordSelection() = default;
    explicit KeywordSelection(QSet<QString> keywords) : m_keywords(std::move(keywords)) {}
    bool IsTaskChecked(const QString &keyword) const override { return m_keywords.contains(keyword); }
    void insert(const QString &keyword) { m_keywords.insert(keyword); }
    const QSet<QString> &keywords() const { return m_keywords; }

private:
    QSet<QString> m_keywords;
};
