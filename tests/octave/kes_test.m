% kesmoraldel and kestrindel as an Octave user calls them.
A = [2 -1 0; 1 3 1; 0 2 -1];
b = [0.5 -1 2];
D = [1 0.75 1.59375; 2 -0.5 1.4375; 6 -0.75 20.25; 14.5 -16.875 54.421875];
A2 = [1 2; 3 4];
D2 = [1 0 0.5 0; 2.5 -1.5 3.75 -2.25; 10.375 -11.25 28.3125 -28.125; ...
      46.5625 -74.8125 197.65625 -265.78125];
binomial = [1 0.5 0.375 0.3125; 0.5 0.75 0.9375 1.09375; ...
            0.375 0.9375 1.640625 2.4609375; 0.3125 1.09375 2.4609375 4.51171875];
names = {'kesmoraldel', 'kestrindel'};
for k = 1:2
  f = str2func(names{k});
  n = names{k};
  check_bits([n ' 3 x 3, orders (3, 2)'], f(A, b, 3, 2), D);
  check_bits([n ' orders 2.5 and 1.5'], f(A, b, 2.5, 1.5), D);
  check_bits([n ' non-symmetric A, orders (3, 3)'], f(A2, [1 -1], 3, 3), D2);
  check_bits([n ' m = 1'], f(1, 1, 3, 3), binomial);
  check_bits([n ' symmetric with zero columns'], f([-1 0.5; 0.5 -1], [-0.5 0.5], 2, 2), ...
             [1 0 0.125; -1 0 -0.375; 1.125 0 0.796875]);
  check_bits([n ' m = 0'], f(zeros(0, 0), zeros(0, 1), 2, 1), [1 0; 0 0; 0 0]);
  check_bits([n ' orders 0, 0'], f(A, b, 0, 0), 1);
  check_bits([n ' degree_a -0.5'], f(A, b, -0.5, 2), zeros(0, 3));
  check_bits([n ' degree_b -0.5'], f(A, b, 2, -0.5), zeros(3, 0));
  check_bits([n ' orders -2 and -5'], f(A, b, -2, -5), zeros(0, 0));
  check_bits([n ' complex input read as its real part'], f(A + 2i, b, 3, 2), D);
  check_nan([n ' b too short'], f(A, [1 2], 3, 2), 4, 3);
  check_nan([n ' single A'], f(single(A), b, 3, 2), 4, 3);
  check_nan([n ' sparse b'], f(A, sparse(b), 3, 2), 4, 3);
  check_nan([n ' order missing'], f(A, b, 3), 0, 0);
  check_nan([n ' 2(degree_a + degree_b) beyond 32 bits'], f(A, b, 2^29, 2^29), 0, 0);
end
% Far above the matrix order the two roads agree up to rounding.
x = kesmoraldel([0.3 0.7; -0.2 0.1], [-0.45 0.6], 40, 40);
y = kestrindel([0.3 0.7; -0.2 0.1], [-0.45 0.6], 40, 40);
if ~(isequal(size(x), [41 41]) && all(abs(x(:) - y(:)) <= 2 * eps(max(abs(x(:)), abs(y(:))))))
  global failures
  failures = failures + 1;
  printf('FAIL orders (40, 40)\n');
end
finish_checks('kes');
