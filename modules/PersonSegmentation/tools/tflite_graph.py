"""Reads a TFLite flatbuffer into its operators, tensors and constants, for the tools beside this file."""

import struct

import numpy as np

# TFLite builtin operator codes.
ADD, AVERAGE_POOL_2D, CONV_2D, DEPTHWISE_CONV_2D, DEQUANTIZE = 0, 1, 3, 4, 6
LOGISTIC, MUL, RELU, RESIZE_BILINEAR, CUSTOM, HARD_SWISH = 14, 18, 19, 23, 32, 117
TRANSPOSED_CONV_WITH_BIAS = "Convolution2DTransposeBias"

# TFLite tensor types.
FLOAT32, FLOAT16, INT32 = 0, 1, 2
NUMPY_TYPES = {FLOAT32: np.float32, FLOAT16: np.float16, INT32: np.int32}

# Fused activations and paddings of the builtin options.
ACTIVATION_NONE, ACTIVATION_RELU, ACTIVATION_RELU6 = 0, 1, 3
PADDING_SAME, PADDING_VALID = 0, 1


class GraphError(Exception):
    pass


class Table:
    """A flatbuffer table: fields are found through its vtable; absent fields read as their default."""

    def __init__(self, data, position):
        self.data = data
        self.position = position
        self.vtable = position - struct.unpack_from("<i", data, position)[0]
        self.vtable_size = struct.unpack_from("<H", data, self.vtable)[0]

    def _field(self, index):
        entry = 4 + 2 * index
        if entry >= self.vtable_size:
            return 0
        return struct.unpack_from("<H", self.data, self.vtable + entry)[0]

    def scalar(self, index, fmt, default=0):
        offset = self._field(index)
        return struct.unpack_from("<" + fmt, self.data, self.position + offset)[0] if offset else default

    def _target(self, index):
        offset = self._field(index)
        if not offset:
            return None
        at = self.position + offset
        return at + struct.unpack_from("<I", self.data, at)[0]

    def table(self, index):
        target = self._target(index)
        return Table(self.data, target) if target is not None else None

    def _vector(self, index):
        target = self._target(index)
        if target is None:
            return 0, 0
        return struct.unpack_from("<I", self.data, target)[0], target + 4

    def tables(self, index):
        count, start = self._vector(index)
        return [Table(self.data, start + 4 * i + struct.unpack_from("<I", self.data, start + 4 * i)[0])
                for i in range(count)]

    def ints(self, index):
        count, start = self._vector(index)
        return list(struct.unpack_from("<%di" % count, self.data, start))

    def raw(self, index):
        count, start = self._vector(index)
        return bytes(self.data[start:start + count])

    def string(self, index):
        return self.raw(index).decode() if self._target(index) is not None else None


class Tensor:
    def __init__(self, table, buffers):
        self.shape = table.ints(0)
        self.type = table.scalar(1, "b")
        self.name = table.string(3)
        data = buffers[table.scalar(2, "I")].raw(0)
        self.constant = None
        if data:
            if self.type not in NUMPY_TYPES:
                raise GraphError("tensor %s has an unknown type %d" % (self.name, self.type))
            self.constant = np.frombuffer(data, dtype=NUMPY_TYPES[self.type]).reshape(self.shape)


class Operator:
    def __init__(self, table, codes):
        self.builtin, self.custom = codes[table.scalar(0, "I")]
        self.inputs = table.ints(1)
        self.outputs = table.ints(2)
        self.options = table.table(4)
        self.custom_options = table.raw(5)


class Graph:
    """The one subgraph of a model: tensors, graph inputs and outputs, operators in order, and constants by tensor
    index."""

    def __init__(self, data):
        model = Table(data, struct.unpack_from("<I", data, 0)[0])
        codes = [(max(code.scalar(3, "i"), code.scalar(0, "b")), code.string(1)) for code in model.tables(1)]
        subgraphs = model.tables(2)
        if len(subgraphs) != 1:
            raise GraphError("expected one subgraph, found %d" % len(subgraphs))
        graph = subgraphs[0]
        buffers = model.tables(4)
        self.tensors = [Tensor(t, buffers) for t in graph.tables(0)]
        self.inputs = graph.ints(1)
        self.outputs = graph.ints(2)
        self.operators = [Operator(op, codes) for op in graph.tables(3)]
        self.constants = {i: t.constant for i, t in enumerate(self.tensors) if t.constant is not None}


def read_graph(path):
    with open(path, "rb") as source:
        return Graph(source.read())
