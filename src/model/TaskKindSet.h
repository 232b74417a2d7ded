#pragma once

#include "model/TaskCatalogue.h"

#include <bitset>
#include <initializer_list>

// A set of task kinds; above all, the kinds with at least one ticked row in
// the task list, which is all the pipeline and the preview need to know of it.
class TaskKindSet {
public:
    TaskKindSet() = default;
    TaskKindSet(std::initializer_list<TaskKind> kinds)
    {
        for (TaskKind kind : kinds)
            insert(kind);
    }

    bool contains(TaskKind kind) const { return m_kinds.test(size_t(kind)); }
    void insert(TaskKind kind) { m_kinds.set(size_t(kind)); }
    void remove(TaskKind kind) { m_kinds.reset(size_t(kind)); }
    bool isEmpty() const { return m_kinds.none(); }
    int count() const { return int(m_kinds.count()); }

    TaskKindSet operator-(const TaskKindSet &other) const
    {
        TaskKindSet rest;
        rest.m_kinds = m_kinds & ~other.m_kinds;
        return rest;
    }
    bool operator==(const TaskKindSet &) const = default;

private:
    std::bitset<MaxTaskKinds> m_kinds;
};
