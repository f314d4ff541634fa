#include "Tessellator.hpp"

#include <GL/glu.h>

namespace drawing {

// GLU's callbacks, with the tessellator as their polygon data.
struct Tessellator::Callbacks {
    static void GLAPIENTRY begin(GLenum, void*) { }
    static void GLAPIENTRY edgeFlag(GLboolean, void*) { }
    static void GLAPIENTRY end(void*) { }

    static void GLAPIENTRY vertex(void* vertexData, void* polygonData)
    {
        auto& self = *static_cast<Tessellator*>(polygonData);
        auto& input = *static_cast<Input*>(vertexData);
        if (input.outputIndex < 0) {
            input.outputIndex = static_cast<std::int64_t>(self.output_.size());
            self.output_.push_back(input.vertex);
        }
        self.elements_.push_back(static_cast<std::uint32_t>(input.outputIndex));
    }

    static void GLAPIENTRY combine(
        GLdouble coordinates[3], void* [4], GLfloat[4], void** outData, void* polygonData)
    {
        auto& self = *static_cast<Tessellator*>(polygonData);
        Input& made = self.inputs_.emplace_back();
        made.coordinates[0] = coordinates[0];
        made.coordinates[1] = coordinates[1];
        made.coordinates[2] = 0;
        made.vertex = { static_cast<float>(coordinates[0]), static_cast<float>(coordinates[1]) };
        *outData = &made;
    }

    static void GLAPIENTRY error(GLenum, void* polygonData) { static_cast<Tessellator*>(polygonData)->failed_ = true; }
};

std::unique_ptr<Tessellator> Tessellator::create()
{
    GLUtesselator* glu = gluNewTess();
    if (glu == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Tessellator> tessellator(new Tessellator());
    tessellator->tessellator_ = glu;
    using Callback = void(GLAPIENTRY*)();
    gluTessCallback(glu, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(&Callbacks::begin));
    gluTessCallback(glu, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&Callbacks::edgeFlag));
    gluTessCallback(glu, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&Callbacks::vertex));
    gluTessCallback(glu, GLU_TESS_END_DATA, reinterpret_cast<Callback>(&Callbacks::end));
    gluTessCallback(glu, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&Callbacks::combine));
    gluTessCallback(glu, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&Callbacks::error));
    gluTessProperty(glu, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    // Every contour lies in the plane z = 0.
    gluTessNormal(glu, 0, 0, 1);
    return tessellator;
}

Tessellator::~Tessellator()
{
    gluDeleteTess(static_cast<GLUtesselator*>(tessellator_));
}

void Tessellator::addContour(std::span<const Vertex> points)
{
    if (points.empty()) {
        return;
    }
    auto& contour = contours_.emplace_back();
    for (const Vertex& point : points) {
        Input& input = inputs_.emplace_back();
        input.coordinates[0] = point.x;
        input.coordinates[1] = point.y;
        input.coordinates[2] = 0;
        input.vertex = point;
        contour.push_back(&input);
    }
}

bool Tessellator::tessellate()
{
    auto* glu = static_cast<GLUtesselator*>(tessellator_);
    gluTessBeginPolygon(glu, this);
    for (const auto& contour : contours_) {
        gluTessBeginContour(glu);
        for (Input* input : contour) {
            gluTessVertex(glu, input->coordinates, input);
        }
        gluTessEndContour(glu);
    }
    gluTessEndPolygon(glu);
    if (failed_ || elements_.size() % 3 != 0) {
        output_.clear();
        elements_.clear();
        return false;
    }
    return true;
}

} // namespace drawing
