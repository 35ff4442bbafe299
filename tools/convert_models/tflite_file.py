"""Reads a TensorFlow Lite model file into plain Python records.

The file is a FlatBuffer of TensorFlow's schema.fbs (tensorflow/lite/schema/schema.fbs). The
generated classes are not needed: python3-flatbuffers' Table reads fields by their slot, and the
slot of field number n is 4 + 2 n. The field numbers below are those of schema.fbs; only what
the three MediaPipe models use is read.
"""

from dataclasses import dataclass, field

import flatbuffers
import numpy as np
from flatbuffers import number_types as N

# TensorType
TENSOR_DTYPES = {0: np.float32, 1: np.float16, 2: np.int32, 3: np.uint8, 4: np.int64, 9: np.int8}

# BuiltinOperator codes used by the models (schema.fbs enum BuiltinOperator).
ADD = 0
AVERAGE_POOL_2D = 1
CONCATENATION = 2
CONV_2D = 3
DEPTHWISE_CONV_2D = 4
DEQUANTIZE = 6
LOGISTIC = 14
MAX_POOL_2D = 17
MUL = 18
RELU = 19
RESHAPE = 22
RESIZE_BILINEAR = 23
CUSTOM = 32
PAD = 34
MEAN = 40
PRELU = 54
HARD_SWISH = 117

OPERATOR_NAMES = {
    ADD: "ADD", AVERAGE_POOL_2D: "AVERAGE_POOL_2D", CONCATENATION: "CONCATENATION",
    CONV_2D: "CONV_2D", DEPTHWISE_CONV_2D: "DEPTHWISE_CONV_2D", DEQUANTIZE: "DEQUANTIZE",
    LOGISTIC: "LOGISTIC", MAX_POOL_2D: "MAX_POOL_2D", MUL: "MUL", RELU: "RELU",
    RESHAPE: "RESHAPE", RESIZE_BILINEAR: "RESIZE_BILINEAR", CUSTOM: "CUSTOM", PAD: "PAD",
    MEAN: "MEAN", PRELU: "PRELU", HARD_SWISH: "HARD_SWISH",
}

# Padding and ActivationFunctionType
PADDING_SAME, PADDING_VALID = 0, 1
ACTIVATION_NONE, ACTIVATION_RELU, ACTIVATION_RELU6 = 0, 1, 3


class _Table:
    """A FlatBuffer table: fields by their number in schema.fbs."""

    def __init__(self, buf, pos):
        self.t = flatbuffers.table.Table(buf, pos)

    def _offset(self, number):
        return self.t.Offset(4 + 2 * number)

    def scalar(self, number, kind, default=0):
        o = self._offset(number)
        return self.t.Get(kind, o + self.t.Pos) if o else default

    def string(self, number):
        o = self._offset(number)
        return self.t.String(o + self.t.Pos).decode("utf-8") if o else ""

    def table(self, number):
        o = self._offset(number)
        return _Table(self.t.Bytes, self.t.Indirect(o + self.t.Pos)) if o else None

    def tables(self, number):
        o = self._offset(number)
        if not o:
            return []
        start = self.t.Vector(o)
        return [_Table(self.t.Bytes, self.t.Indirect(start + 4 * i))
                for i in range(self.t.VectorLen(o))]

    def numbers(self, number, kind):
        o = self._offset(number)
        if not o:
            return np.zeros(0, dtype=N.to_numpy_type(kind))
        return self.t.GetVectorAsNumpy(kind, o)


@dataclass
class Tensor:
    name: str
    shape: tuple
    dtype: type
    data: np.ndarray = None  # the constant's values, None for activations


@dataclass
class Operator:
    code: int
    custom_code: str
    inputs: list
    outputs: list
    options: dict = field(default_factory=dict)
    custom_options: bytes = b""

    @property
    def name(self):
        return self.custom_code or OPERATOR_NAMES.get(self.code, str(self.code))


@dataclass
class Graph:
    tensors: list
    inputs: list
    outputs: list
    operators: list


def _options(code, t):
    """The fields of the operator's builtin options table that the conversion uses."""
    if t is None:
        return {}
    I, B, BOOL = N.Int32Flags, N.Int8Flags, N.BoolFlags
    if code == CONV_2D:
        return dict(padding=t.scalar(0, B), stride_w=t.scalar(1, I), stride_h=t.scalar(2, I),
                    activation=t.scalar(3, B), dilation_w=t.scalar(4, I, 1),
                    dilation_h=t.scalar(5, I, 1))
    if code == DEPTHWISE_CONV_2D:
        return dict(padding=t.scalar(0, B), stride_w=t.scalar(1, I), stride_h=t.scalar(2, I),
                    depth_multiplier=t.scalar(3, I), activation=t.scalar(4, B),
                    dilation_w=t.scalar(5, I, 1), dilation_h=t.scalar(6, I, 1))
    if code in (MAX_POOL_2D, AVERAGE_POOL_2D):
        return dict(padding=t.scalar(0, B), stride_w=t.scalar(1, I), stride_h=t.scalar(2, I),
                    filter_w=t.scalar(3, I), filter_h=t.scalar(4, I), activation=t.scalar(5, B))
    if code in (ADD, MUL):
        return dict(activation=t.scalar(0, B))
    if code == CONCATENATION:
        return dict(axis=t.scalar(0, I), activation=t.scalar(1, B))
    if code == RESHAPE:
        return dict(new_shape=[int(v) for v in t.numbers(0, N.Int32Flags)])
    if code == RESIZE_BILINEAR:
        return dict(align_corners=bool(t.scalar(2, BOOL)), half_pixel=bool(t.scalar(3, BOOL)))
    if code == MEAN:
        return dict(keep_dims=bool(t.scalar(0, BOOL)))
    return {}


def read_model(data):
    """The first subgraph of the TFLite file in `data` (bytes) as a Graph."""
    buf = bytearray(data)
    if buf[4:8] != b"TFL3":
        raise ValueError("not a TensorFlow Lite file (no TFL3 identifier)")
    model = _Table(buf, int.from_bytes(buf[0:4], "little"))
    # Model: 1 operator_codes, 2 subgraphs, 4 buffers.
    codes = []
    for c in model.tables(1):
        # OperatorCode: 0 deprecated_builtin_code (byte), 1 custom_code, 3 builtin_code (int).
        deprecated = c.scalar(0, N.Int8Flags)
        code = max(deprecated, c.scalar(3, N.Int32Flags))
        codes.append((code, c.string(1)))
    buffers = [b.numbers(0, N.Uint8Flags) for b in model.tables(4)]
    subgraphs = model.tables(2)
    if len(subgraphs) != 1:
        raise ValueError(f"expected one subgraph, found {len(subgraphs)}")
    g = subgraphs[0]
    tensors = []
    # SubGraph: 0 tensors, 1 inputs, 2 outputs, 3 operators.
    for t in g.tables(0):
        # Tensor: 0 shape, 1 type, 2 buffer, 3 name.
        shape = tuple(int(v) for v in t.numbers(0, N.Int32Flags))
        kind = t.scalar(1, N.Int8Flags)
        if kind not in TENSOR_DTYPES:
            raise ValueError(f"tensor type {kind} not supported")
        dtype = TENSOR_DTYPES[kind]
        raw = buffers[t.scalar(2, N.Uint32Flags)]
        data = None
        if len(raw):
            data = np.frombuffer(raw.tobytes(), dtype=dtype).reshape(shape)
        tensors.append(Tensor(t.string(3), shape, dtype, data))
    operators = []
    for op in g.tables(3):
        # Operator: 0 opcode_index, 1 inputs, 2 outputs, 4 builtin_options, 5 custom_options.
        code, custom = codes[op.scalar(0, N.Uint32Flags)]
        operators.append(Operator(
            code, custom,
            [int(v) for v in op.numbers(1, N.Int32Flags)],
            [int(v) for v in op.numbers(2, N.Int32Flags)],
            _options(code, op.table(4)),
            op.numbers(5, N.Uint8Flags).tobytes()))
    return Graph(tensors, [int(v) for v in g.numbers(1, N.Int32Flags)],
                 [int(v) for v in g.numbers(2, N.Int32Flags)], operators)
