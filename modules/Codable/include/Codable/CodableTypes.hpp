#pragma once

#include <Codable/CodableCGPath.hpp>

#include <Model/CloudKitElementDocument.hpp>
#include <Model/Color.hpp>
#include <Model/ComposableElementWrapper.hpp>
#include <Model/CompositionDocument.hpp>
#include <Model/DrawingElementWrapper.hpp>
#include <Model/DrawingSequenceDocument.hpp>

#include <RenderingModel/KeyframeRenderingModel.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <Common/ChromaFilter.hpp>

// Every type that has a JSON form, for the encoder's and decoder's explicit instantiations. Keyframes and nodes
// of segmented motion are shared objects and travel as their pointers.
#define CODABLE_FOR_EACH_TYPE(X)                                                                                       \
    X(model::CloudKitElementDocument)                                                                                  \
    X(model::CompositionDocument)                                                                                      \
    X(model::DrawingSequenceDocument)                                                                                  \
    X(model::Composition)                                                                                              \
    X(model::ComposedElement)                                                                                          \
    X(model::ComposableElementWrapper)                                                                                 \
    X(model::CameraElement)                                                                                            \
    X(model::DrawingSequence)                                                                                          \
    X(model::ImageElement)                                                                                             \
    X(model::PDFElement)                                                                                               \
    X(model::TextElement)                                                                                              \
    X(model::VideoElement)                                                                                             \
    X(model::Drawing)                                                                                                  \
    X(model::DrawingElementWrapper)                                                                                    \
    X(model::Shape)                                                                                                    \
    X(model::Symbol)                                                                                                   \
    X(model::Color)                                                                                                    \
    X(model::GradientColor)                                                                                            \
    X(model::GradientColorNode)                                                                                        \
    X(codable::CodableCGPath)                                                                                          \
    X(platform::geometry::PathElement)                                                                                 \
    X(rendering_model::KeyframePointer)                                                                                \
    X(rendering_model::KeyframeRenderingModel)                                                                         \
    X(rendering_model::SegmentedRenderingModel)                                                                        \
    X(rendering_model::SegmentedNodePointer)                                                                           \
    X(common::ChromaFilter)
