# Chooses how person segmentation is built. With OpenCV's DNN module, Debian's python3 with onnx and the fetched
# network (scripts/fetch-segmentation-model), the network is converted to ONNX and compiled into the library;
# otherwise the library answers "unsupported". Sets person_segmentation_model_sources,
# person_segmentation_model_libs and person_segmentation_bundled.
option(PLUMO_PERSON_SEGMENTATION "Build person segmentation on the bundled network when all it needs is here" ON)
set(PLUMO_PERSON_SEGMENTATION_TFLITE
    "${CMAKE_BINARY_DIR}/third_party/segmentation-model/node_modules/@mediapipe/selfie_segmentation/selfie_segmentation.tflite"
    CACHE FILEPATH "The selfie segmentation network in TFLite form")
# The network of the pinned package version; anything else is not what the tests and figures were made with.
set(person_segmentation_tflite_sha256 8d13b7fae74af625c641226813616a2117bd6bca19eb3b75574621fc08557f27)
# Debian's interpreter, where python3-onnx is installed, whatever else is first on the PATH.
set(person_segmentation_python /usr/bin/python3)

set(person_segmentation_model_sources src/NoBundledModel.cpp)
set(person_segmentation_model_libs)
set(person_segmentation_bundled 0)

if(NOT PLUMO_PERSON_SEGMENTATION)
    message(STATUS "Person segmentation: switched off")
    return()
endif()

find_path(PLUMO_OPENCV_INCLUDE_DIR opencv2/dnn.hpp PATH_SUFFIXES opencv4)
find_library(PLUMO_OPENCV_DNN_LIBRARY opencv_dnn)
find_library(PLUMO_OPENCV_CORE_LIBRARY opencv_core)
set(missing)
if(NOT PLUMO_OPENCV_INCLUDE_DIR OR NOT PLUMO_OPENCV_DNN_LIBRARY OR NOT PLUMO_OPENCV_CORE_LIBRARY)
    list(APPEND missing "OpenCV DNN (libopencv-dnn-dev)")
endif()
execute_process(COMMAND ${person_segmentation_python} -c "import onnx"
    RESULT_VARIABLE onnx_status OUTPUT_QUIET ERROR_QUIET)
if(NOT onnx_status EQUAL 0)
    list(APPEND missing "python3-onnx")
endif()
if(NOT EXISTS "${PLUMO_PERSON_SEGMENTATION_TFLITE}")
    list(APPEND missing "the network (scripts/fetch-segmentation-model)")
else()
    file(SHA256 "${PLUMO_PERSON_SEGMENTATION_TFLITE}" tflite_sha256)
    if(NOT tflite_sha256 STREQUAL person_segmentation_tflite_sha256)
        list(APPEND missing "the pinned network (the file found differs)")
    endif()
endif()
if(missing)
    list(JOIN missing ", " missing_text)
    message(STATUS "Person segmentation: unsupported in this build, missing ${missing_text}")
    return()
endif()

set(onnx_file ${CMAKE_CURRENT_BINARY_DIR}/person_segmentation.onnx)
set(embedded_source ${CMAKE_CURRENT_BINARY_DIR}/BundledModelBytes.cpp)
add_custom_command(OUTPUT ${onnx_file}
    COMMAND ${person_segmentation_python} -B ${CMAKE_CURRENT_SOURCE_DIR}/tools/tflite_to_onnx.py
        ${PLUMO_PERSON_SEGMENTATION_TFLITE} ${onnx_file}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/tflite_to_onnx.py ${CMAKE_CURRENT_SOURCE_DIR}/tools/tflite_graph.py
        ${PLUMO_PERSON_SEGMENTATION_TFLITE}
    COMMENT "Converting the person segmentation network to ONNX"
    VERBATIM)
add_custom_command(OUTPUT ${embedded_source}
    COMMAND ${person_segmentation_python} -B ${CMAKE_CURRENT_SOURCE_DIR}/tools/embed_file.py
        ${onnx_file} ${embedded_source} person_segmentation bundledModel
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/embed_file.py ${onnx_file}
    VERBATIM)

set(person_segmentation_model_sources src/BundledModel.cpp src/OnnxSegmentationModel.cpp ${embedded_source})
set(person_segmentation_model_libs ${PLUMO_OPENCV_DNN_LIBRARY} ${PLUMO_OPENCV_CORE_LIBRARY})
set(person_segmentation_bundled 1)
message(STATUS "Person segmentation: bundled network on OpenCV DNN")
