/*
 * Holds one series' fill as two owning pointers of which one is set, and lets the set pointer
 * itself tell the kind, so no separate tag has to be kept in step.
 */
#ifndef PARVANE_CHARTFILL_H
#define PARVANE_CHARTFILL_H

#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"

#include <memory>

// The fill of one chart series: a pattern (kind 0) or a gradient (kind 1), exactly one of
// them. Copies are deep.
class ChartFill
{
public:
    enum Kind { Pattern = 0, Gradient = 1 };

    // Being default-constructible lets a vector of fills be resized.
    ChartFill() : m_gradient(std::make_unique<CTGradientFieldEdit>()) { }
    explicit ChartFill(std::unique_ptr<CTPatternEdit> pattern) : m_pattern(std::move(pattern)) { }
    explicit ChartFill(std::unique_ptr<CTGradientFieldEdit> gradient)
        : m_gradient(std::move(gradient))
    { }
    // Both pointers start out null here, so the assignment has nothing old to release and does the
    // deep copy.
    ChartFill(const ChartFill &other) { *this = other; }
    ChartFill &operator=(const ChartFill &other)
    {
        if (this != &other) {
            m_pattern
                    = other.m_pattern ? std::make_unique<CTPatternEdit>(*other.m_pattern) : nullptr;
            m_gradient = other.m_gradient ? std::make_unique<CTGradientFieldEdit>(*other.m_gradient)
                                          : nullptr;
        }
        return *this;
    }
    // A moved-from fill has both pointers null and still reports Gradient, so assign to it before
    // reading or comparing it.
    ChartFill(ChartFill &&) = default;
    ChartFill &operator=(ChartFill &&) = default;

    int kind() const { return m_pattern ? Pattern : Gradient; }
    CTPatternEdit *pattern() const { return m_pattern.get(); }
    CTGradientFieldEdit *gradient() const { return m_gradient.get(); }

    friend bool operator==(const ChartFill &a, const ChartFill &b)
    {
        // Equal kinds come first, because the next line dereferences the same pointer on both
        // sides.
        if (a.kind() != b.kind())
            return false;
        return a.kind() == Pattern ? *a.m_pattern == *b.m_pattern : *a.m_gradient == *b.m_gradient;
    }

private:
    std::unique_ptr<CTPatternEdit> m_pattern;
    std::unique_ptr<CTGradientFieldEdit> m_gradient;
};

#endif
