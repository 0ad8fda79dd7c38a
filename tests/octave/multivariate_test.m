% The n-matrix series as an Octave user calls them: out = f(A, k) for a
% p x p x n array A.
A = cat(3, [0.5 0.25; 0.25 -0.5], [1 0; 0 0.5]);
box = [1; 0; 0.15625; 0.75; 0.125; 0.3515625];
% [1 2; -1 1] twice: the series of t_1 + t_2 through det(I - sA) = 1 - 2s + 3s^2,
% whose coefficient of s^2 is 0 from power sums that cancel.
C = cat(3, [1 2; -1 1], [1 2; -1 1]);
names = {'kesmoral', 'kestrin'};
for k = 1:numel(names)
  f = str2func(names{k});
  n = names{k};
  check_bits([n ' two 2 x 2, orders (2, 1)'], f(A, [2 1]), box);
  check_bits([n ' rounded orders as a column'], f(A, [2.4; 0.5]), box);
  check_bits([n ' one matrix'], f([1 2; 0 3], 2), [1; 2; 4.5]);
  check_bits([n ' no matrices'], f(zeros(2, 2, 0), []), 1);
  check_bits([n ' matrices of order 0'], f(zeros(0, 0, 2), [2 1]), [1; 0; 0; 0; 0; 0]);
  check_bits([n ' 1 x 1 matrices'], f(reshape([0.5 -0.25], 1, 1, 2), [1 1]), [1; 0.25; -0.125; -0.09375]);
  check_bits([n ' cancelling power sums'], f(C, [2 2]), [1; 1; 0; 1; 0; -6; 0; -6; -21]);
  check_bits([n ' complex input read as its real part'], f(A + 2i, [2 1]), box);
  check_bits([n ' a negative order'], f(A, [2 -1]), zeros(0, 1));
  check_bits([n ' a NaN order'], f(A, [NaN 1]), zeros(0, 1));
  check_nan([n ' orders shorter than n'], f(A, 2), 0, 0);
  check_nan([n ' orders missing'], f(A), 0, 0);
  check_nan([n ' A short of p x p x n'], f(zeros(2, 1, 2), [2 1]), 6, 1);
  check_nan([n ' single A'], f(single(A), [2 1]), 6, 1);
  check_nan([n ' sparse orders'], f([1 2; 0 3], sparse(2)), 0, 0);
  check_nan([n ' a box beyond 31 bits'], f(A, [65535 65535]), 0, 0);
  check_nan([n ' empty A of 2^32 rows'], f(zeros(2^32, 0), 2), 0, 0);
end
% With A_1 = A and A_2 = diag(b) the box of kesmoral is the table of kesmoraldel.
B = [0.3 0.7 -0.1; -0.2 0.1 0.45; 0.6 -0.35 0.2]; b = [-0.45 0.6 0.15];
check_bits('kesmoral and kesmoraldel', kesmoral(cat(3, B, diag(b)), [4 3]), ...
           reshape(kesmoraldel(B, b, 4, 3), [], 1));
% Far above the matrix order the two roads agree up to rounding.
B = cat(3, [0.3 0.7; -0.2 0.1], [-0.45 0.6; 0.35 -0.05]);
x = kesmoral(B, [30 30]);
y = kestrin(B, [30 30]);
if ~(isequal(size(x), [961 1]) && all(abs(x - y) <= 2 * eps(max(abs(x), abs(y)))))
  global failures
  failures = failures + 1;
  printf('FAIL kestrin and kesmoral at orders (30, 30)\n');
end
finish_checks('multivariate');
